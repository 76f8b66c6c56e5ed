// The reference server over real HTTP: started as a child on a free loopback port.
#include <httplib.h>

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/ReportDb.h"
#include "server/ReportFrames.h"
#include "support/ServerProcess.h"

namespace {

using namespace mahjong::testing;

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string FreshDbPath(const std::string& name)
{
    const auto path = std::filesystem::path(::testing::TempDir()) /
                      ("mahjong-server-" + name + "-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(path);
    return path.string();
}

// One server for the whole suite; each test compares row counts before and after its requests.
class ServerHttp : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dbPath_ = FreshDbPath("http");
        server_ = new ServerProcess;
        ASSERT_TRUE(server_->Start(dbPath_)) << server_->Error();
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
        std::filesystem::remove(dbPath_);
    }
    void SetUp() override { ASSERT_NE(server_, nullptr); }

    static httplib::Client Client()
    {
        httplib::Client client("127.0.0.1", server_->Port());
        client.set_read_timeout(10, 0);
        return client;
    }
    static std::vector<StoredReport> Rows(const std::string& table) { return ReadReports(dbPath_, table); }

    static inline ServerProcess* server_ = nullptr;
    static inline std::string dbPath_;
};

TEST_F(ServerHttp, ServesTheConfigDocumentPointingBackAtTheAddressUsed)
{
    // The game formats its configURL "http://host:port/config/{0}?t={1}" with version and Unix ms.
    const auto reply = Client().Get("/config/1.0.3?t=1700000000123");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
    const auto doc = nlohmann::json::parse(reply->body);

    ASSERT_EQ(doc["configs"].size(), 2u);
    int ratioSum = 0;
    std::vector<std::string> labels;
    for (const auto& record : doc["configs"]) {
        labels.push_back(record["userLabel"]);
        ratioSum += record["labelRatio"].get<int>();
        EXPECT_TRUE(record["isOpenRedEnvelope"].get<bool>());
        EXPECT_TRUE(record["isOpenRob"].get<bool>());
        EXPECT_TRUE(record["openErrorReport"].get<bool>());
        EXPECT_TRUE(record["openDataTracker"].get<bool>());
        ASSERT_FALSE(record["adConfigs"].empty());
        EXPECT_EQ(record["adConfigs"][0]["adID"], "debug");
        EXPECT_EQ(record["serverURL"], nlohmann::json::parse(R"([{"urls": [")" + server_->BaseUrl() + R"("]}])"));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"UserA", "UserB"}));
    EXPECT_EQ(ratioSum, 100);
}

TEST_F(ServerHttp, ServerListFollowsTheHostHeaderWhenItIsAPlainHost)
{
    const struct {
        const char* host;
        std::string expected;
    } cases[] = {
        {"10.0.2.2:9000", "http://10.0.2.2:9000"},
        {"localhost", "http://localhost"},
        {"evil.example/\"}]", server_->BaseUrl()},
        {"user@evil.example", server_->BaseUrl()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const auto reply = Client().Get("/config/1.0.3?t=1", {{"Host", c.host}});
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200);
        const auto doc = nlohmann::json::parse(reply->body);
        for (const auto& record : doc["configs"]) EXPECT_EQ(record["serverURL"][0]["urls"][0], c.expected);
    }
}

TEST_F(ServerHttp, StoresReportsOfBothFramingsAtTheSizeBoundary)
{
    const struct {
        const char* path;
        const char* table;
        size_t payloadSize;
        bool longForm;
        const char* contentType;
    } cases[] = {
        {"/event", "event_reports", 32763, false, "application/octet-stream"},
        {"/event", "event_reports", 32764, true, "application/octet-stream"},
        {"/MusicError", "error_reports", 32763, false, "application/octet-stream"},
        {"/MusicError", "error_reports", 32764, true, "application/octet-stream"},
        // The game's HTTP client labels a raw POST body as form data unless told otherwise.
        {"/event", "event_reports", 32763, false, "application/x-www-form-urlencoded"},
        {"/MusicError", "error_reports", 32764, true, "application/x-www-form-urlencoded"},
        {"/event", "event_reports", 0, false, "application/x-www-form-urlencoded"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.payloadSize) + " " + c.contentType);
        const std::string payload = Payload(c.payloadSize ? "case" + std::to_string(n++) + "|" : "", c.payloadSize);
        const std::string body = c.longForm ? LongFrame(payload) : ShortFrame(payload);
        EXPECT_EQ(body.size(), c.longForm ? c.payloadSize + 8 : c.payloadSize + 4);
        const size_t before = Rows(c.table).size();
        const int64_t sentAt = NowMs();

        const auto reply = Client().Post(c.path, body, c.contentType);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200) << reply->body;

        const auto rows = Rows(c.table);
        ASSERT_EQ(rows.size(), before + 1);
        const StoredReport& row = rows.back();
        EXPECT_EQ(row.body, payload);
        EXPECT_EQ(row.framing, c.longForm ? "long" : "short");
        EXPECT_EQ(row.sender, "127.0.0.1");
        EXPECT_GE(row.receivedAt, sentAt);
        EXPECT_LE(row.receivedAt, NowMs());
    }
}

TEST_F(ServerHttp, RejectsMalformedFramingAndStoresNothing)
{
    const std::string big = Payload("big", 40000);
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"no trailer", "event text"},
        {"too short", std::string(2, '\0')},
        {"long form for a short payload", LongFrame("event text")},
        {"wrong length field", LongFrame(big, static_cast<uint32_t>(big.size() + 4))},
        {"long trailer missing", LongFrame(big).substr(0, big.size() + 6)},
        {"not utf-8", ShortFrame("\xFF\xFE")},
    };
    for (const char* path : {"/event", "/MusicError"}) {
        const auto eventsBefore = Rows("event_reports").size();
        const auto errorsBefore = Rows("error_reports").size();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(path) + ": " + c.name);
            const auto reply = Client().Post(path, c.body, "application/octet-stream");
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->status, 400);
            EXPECT_FALSE(reply->body.empty());
        }
        EXPECT_EQ(Rows("event_reports").size(), eventsBefore);
        EXPECT_EQ(Rows("error_reports").size(), errorsBefore);
    }
}

TEST_F(ServerHttp, RejectsOversizedBodiesAndKeepsServing)
{
    const std::string payload = Payload("huge", 1024 * 1024);
    const auto before = Rows("event_reports").size();
    const auto reply = Client().Post("/event", LongFrame(payload), "application/octet-stream");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 413);
    EXPECT_EQ(Rows("event_reports").size(), before);

    const auto health = Client().Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(health->body, "ok");
}

TEST_F(ServerHttp, UnknownAddressesAreNotFound)
{
    // The clock hook exists only on a server started with --clock.
    for (const char* path : {"/config/", "/config", "/Event", "/event/x", "/test/clock"}) {
        const auto reply = Client().Get(path);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 404) << path;
    }
}

}  // namespace
