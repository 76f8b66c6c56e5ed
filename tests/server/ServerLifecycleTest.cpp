// Starting and stopping the reference server: refusing bad templates, logging, graceful stop.
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "server/ReportDb.h"
#include "server/ReportFrames.h"
#include "support/ServerProcess.h"

namespace {

using namespace mahjong::testing;
namespace fs = std::filesystem;

// A private folder for one test's database and template files.
class ServerLifecycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::path(::testing::TempDir()) / ("mahjong-lifecycle-" + std::to_string(getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string WriteFile(const std::string& name, const std::string& text)
    {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }
    std::string DbPath() const { return (dir_ / "server.db").string(); }

    fs::path dir_;
};

TEST_F(ServerLifecycle, RefusesToStartWithAnUnusableTemplate)
{
    const std::string record = R"({"userLabel": "UserA", "labelRatio": 100})";
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"not json", "{\"configs\": [", "not valid JSON"},
        {"no configs", "{}", "non-empty array"},
        {"empty configs", R"({"configs": []})", "non-empty array"},
        {"ratios below 100", R"({"configs": [{"userLabel": "UserA", "labelRatio": 30},
                                             {"userLabel": "UserB", "labelRatio": 60}]})",
         "add up to 90"},
        {"label twice", "{\"configs\": [" + record + ", " + record + "]}", "used twice"},
        {"missing label", R"({"configs": [{"labelRatio": 100}]})", "userLabel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerProcess server;
        EXPECT_FALSE(server.Start(DbPath(), {"--config", WriteFile("bad.json", c.text)}));
        EXPECT_NE(server.Error().find(c.reason), std::string::npos) << server.Error();
        EXPECT_NE(server.Error().find("exited with status 1"), std::string::npos) << server.Error();
    }
    ServerProcess server;
    EXPECT_FALSE(server.Start(DbPath(), {"--config", (dir_ / "missing.json").string()}));
    EXPECT_NE(server.Error().find("cannot read"), std::string::npos) << server.Error();
}

TEST_F(ServerLifecycle, LogsOneLinePerRequestWithoutBodiesAndStopsOnSigterm)
{
    ServerProcess server;
    ASSERT_TRUE(server.Start(DbPath())) << server.Error();
    httplib::Client client("127.0.0.1", server.Port());
    const std::string secret = "ErrorCondition:secret-marker-7f3a";
    const auto reply = client.Post("/MusicError", ShortFrame(secret), "application/octet-stream");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);

    EXPECT_EQ(server.Stop(), 0) << server.Log();
    const std::string log = server.Log();
    EXPECT_NE(log.find("POST /MusicError 200 in=" + std::to_string(secret.size() + 4) + "B"), std::string::npos) << log;
    EXPECT_NE(log.find("from 127.0.0.1:"), std::string::npos) << log;
    EXPECT_EQ(log.find("secret-marker"), std::string::npos) << log;

    // The report survives the stop: a restarted server keeps the same file.
    const auto rows = ReadReports(DbPath(), "error_reports");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].body, secret);
    ASSERT_TRUE(server.Start(DbPath())) << server.Error();
    EXPECT_EQ(ReadReports(DbPath(), "error_reports").size(), 1u);
}

TEST_F(ServerLifecycle, RefusesAMalformedClock)
{
    for (const char* clock : {"2026-12-23", "2026-02-30T10:00:00", "2026-12-23T24:00:00", "yesterday"}) {
        SCOPED_TRACE(clock);
        ServerProcess server;
        EXPECT_FALSE(server.Start(DbPath(), {"--clock", clock}));
        EXPECT_NE(server.Error().find("exited with status 2"), std::string::npos) << server.Error();
        EXPECT_NE(server.Error().find("--clock must look like"), std::string::npos) << server.Error();
    }
}

TEST_F(ServerLifecycle, RefusesAPortThatIsAlreadyServed)
{
    ServerProcess first;
    ASSERT_TRUE(first.Start(DbPath())) << first.Error();
    // A second server must not quietly share the port and take half of the game's requests.
    ServerProcess second;
    EXPECT_FALSE(second.Start((dir_ / "second.db").string(), {"--port", std::to_string(first.Port())}));
    EXPECT_NE(second.Error().find("cannot listen"), std::string::npos) << second.Error();
}

}  // namespace
