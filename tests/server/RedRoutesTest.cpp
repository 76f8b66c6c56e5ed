// The red-packet routes over real HTTP: the shape of every request and reply, the optional zero
// bytes, malformed input, the remote red-packet configuration documents.
#include <httplib.h>

#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RedPolicy.h"
#include "server/RedServerFixture.h"

namespace {

using namespace mahjong::testing;
using mahjong::server::RedPolicy;
using nlohmann::json;

using RedRoutes = RedServer;

// The keys of a reply body in order, each with its kind: "int", "number" (a float field: any number,
// since a whole amount such as 0 may be written without a fraction), "bool" or "string".
std::vector<std::pair<std::string, std::string>> Shape(const std::string& body,
                                                       const std::vector<std::pair<std::string, std::string>>& expected)
{
    std::vector<std::pair<std::string, std::string>> shape;
    // The ordered parser keeps the keys as the body lists them. Plain json would sort them by
    // name, and the comparison could no longer check their order.
    const auto doc = nlohmann::ordered_json::parse(body);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // For a number, "int" is only provisional; the two steps below turn it into "number" or
        // "other" where needed.
        std::string kind = it->is_boolean() ? "bool" : it->is_string() ? "string" : it->is_number() ? "int" : "other";
        // A key counts as "number" only where the expected shape says so: sumCash passes whether
        // it is written 0 or 0.5, while id is still held to "int".
        for (const auto& [key, want] : expected)
            if (key == it.key() && want == "number" && it->is_number()) kind = "number";
        // An id of 1.5 ends up here as "other" and fails the comparison.
        if (kind == "int" && !it->is_number_integer()) kind = "other";
        shape.emplace_back(it.key(), kind);
    }
    return shape;
}

TEST_P(RedRoutes, EveryRouteAnswersPlainJsonOfTheGameShape)
{
    const std::string udid = Udid("a");
    const json loginBody = {{"device", "android"},
                            {"deviceidfa", "a1b2"},
                            {"appversion", "1.0.3"},
                            {"deviceudid", udid},
                            {"gamePackage", RedClient::kPackage},
                            {"realGamePackage", RedClient::kPackage}};
    const struct {
        const char* route;
        json body;
        std::vector<std::pair<std::string, std::string>> shape;
    } cases[] = {
        {"login",
         loginBody,
         {{"id", "int"},
          {"hasRedPacket", "bool"},
          {"sumCash", "number"},
          {"maxPassedID", "int"},
          {"surplusTurntableNum", "int"}}},
        {"look/ad/v2", {{"currentPassedID", -1}}, {{"hasRedPacket", "bool"}}},
        {"cash/v2",
         json::object(),
         {{"redMoney", "number"}, {"sumCash", "number"}, {"hasRedPacket", "bool"}, {"isIndulge", "bool"}}},
        {"cash/trigger/v2",
         {{"cashNum", 30.0}, {"aliPayAccount", "a@b.cn"}, {"phoneNumber", "13800138000"}, {"realName", "韩梅梅"}},
         {{"isCash", "bool"}, {"surplusCash", "number"}, {"uuid", "string"}, {"TIP", "string"}}},
        {"cash/record/v2", json::object(), {{"uuid", "string"}, {"cashNum", "int"}, {"createTime", "string"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        const auto reply = Client().Raw(c.route, RedClient::Frame(c.body), udid.c_str());
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200) << reply->body;
        EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json; charset=utf-8");
        // Taken whole by the game: the JSON text and nothing after it.
        ASSERT_FALSE(reply->body.empty());
        EXPECT_EQ(reply->body.back(), '}');
        EXPECT_EQ(Shape(reply->body, c.shape), c.shape);
    }
}

TEST_P(RedRoutes, LoginAnswersOnePlayerPerDeviceAcrossLogins)
{
    const json first = Client().Login(Udid("a"));
    const json again = Client().Login(Udid("a"));
    const json other = Client().Login(Udid("b"));
    ASSERT_TRUE(first.is_object() && again.is_object() && other.is_object());
    EXPECT_GT(first["id"].get<int64_t>(), 0);  // the game reads 0 as "not logged in"
    EXPECT_EQ(again["id"], first["id"]);
    EXPECT_NE(other["id"], first["id"]);
    EXPECT_EQ(first["hasRedPacket"], false);
    EXPECT_EQ(first["sumCash"].get<double>(), 0.0);
}

TEST_P(RedRoutes, TheTrailingZeroBytesAreOptional)
{
    const std::string udid = Udid("a");
    const struct {
        const char* name;
        std::string suffix;
        const char* contentType;
    } cases[] = {
        {"four zero bytes, as the game sends", std::string(4, '\0'), RedClient::kGameContentType},
        {"none", "", RedClient::kGameContentType},
        {"none, sent as JSON", "", "application/json"},
        {"four zero bytes, sent as bytes", std::string(4, '\0'), "application/octet-stream"},
    };
    const json login = Client().Login(udid);
    ASSERT_TRUE(login.is_object());
    const int64_t packetsBefore = Audit().packets;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply =
            Client().Raw("look/ad/v2", R"({"currentPassedID":-1})" + c.suffix, udid.c_str(), c.contentType);
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200) << reply->body;
        // The first ask was offered a packet; it waits unopened, so every later ask says so too.
        EXPECT_EQ(json::parse(reply->body), (json{{"hasRedPacket", true}}));
    }
    const auto unframedLogin = Client().Raw("login", json{{"device", "android"}}.dump(), udid.c_str());
    ASSERT_TRUE(unframedLogin);
    ASSERT_EQ(unframedLogin->status, 200);
    EXPECT_EQ(json::parse(unframedLogin->body)["id"], login["id"]);
    EXPECT_EQ(Audit().packets, packetsBefore + 1);
}

TEST_P(RedRoutes, MalformedInputGets400AndChangesNothing)
{
    // A device known to the server with money and a waiting packet, and a device never seen.
    const std::string known = Udid("known");
    const std::string fresh = Udid("fresh");
    ASSERT_EQ(Client().Ask(known), (json{{"hasRedPacket", true}}));
    ASSERT_TRUE(Client().Open(known).is_object());
    ASSERT_TRUE(Client().AdvanceClock(RedPolicy::kOfferIntervalMs / 1000));
    ASSERT_EQ(Client().Ask(known), (json{{"hasRedPacket", true}}));

    enum class Header { Device, None, Empty, TooLong };
    const auto frame = [](const std::string& text) { return text + std::string(4, '\0'); };
    const std::string details = R"("aliPayAccount":"a@b.cn","phoneNumber":"13800138000","realName":"韩梅梅")";
    const struct {
        const char* name;
        const char* route;
        std::string body;
        Header header = Header::Device;
    } cases[] = {
        {"no deviceudid header", "login", frame("{}"), Header::None},
        {"empty deviceudid header", "look/ad/v2", frame(R"({"currentPassedID":-1})"), Header::Empty},
        {"device id too long", "look/ad/v2", frame("{}"), Header::TooLong},
        {"empty body", "cash/v2", ""},
        {"only the zero bytes", "cash/v2", frame("")},
        {"not JSON", "cash/v2", frame("{\"a\":")},
        {"a JSON array", "cash/record/v2", frame("[]")},
        {"a JSON string", "look/ad/v2", frame("\"x\"")},
        {"null", "cash/v2", frame("null")},
        {"zero byte inside", "cash/v2", std::string("{\0}", 3)},
        {"not UTF-8", "login", frame("{\"device\":\"\xFF\xFE\"}")},
        {"login field not a string", "login", frame(R"({"device":1})")},
        {"login device id null", "login", frame(R"({"deviceudid":null})")},
        {"passed id a string", "look/ad/v2", frame(R"({"currentPassedID":"-1"})")},
        {"passed id a fraction", "look/ad/v2", frame(R"({"currentPassedID":1.5})")},
        {"amount a string", "cash/trigger/v2", frame(R"({"cashNum":"30",)" + details + "}")},
        {"amount zero", "cash/trigger/v2", frame(R"({"cashNum":0,)" + details + "}")},
        {"amount negative", "cash/trigger/v2", frame(R"({"cashNum":-30,)" + details + "}")},
        {"amount missing", "cash/trigger/v2", frame("{" + details + "}")},
        {"amount infinite", "cash/trigger/v2", frame(R"({"cashNum":1e999,)" + details + "}")},
        {"amount NaN", "cash/trigger/v2", frame(R"({"cashNum":NaN,)" + details + "}")},
        {"amount below a fen", "cash/trigger/v2", frame(R"({"cashNum":0.001,)" + details + "}")},
        {"amount in fractions of a fen", "cash/trigger/v2", frame(R"({"cashNum":0.015,)" + details + "}")},
        {"amount absurd", "cash/trigger/v2", frame(R"({"cashNum":1e12,)" + details + "}")},
        {"account a number", "cash/trigger/v2",
         frame(R"({"cashNum":0.01,"aliPayAccount":5,"phoneNumber":"13800138000","realName":"韩梅梅"})")},
        {"name empty", "cash/trigger/v2",
         frame(R"({"cashNum":0.01,"aliPayAccount":"a@b.cn","phoneNumber":"13800138000","realName":""})")},
        {"phone missing", "cash/trigger/v2", frame(R"({"cashNum":0.01,"aliPayAccount":"a@b.cn","realName":"韩"})")},
    };
    for (const std::string& device : {known, fresh}) {
        const RedAudit before = Audit();
        for (const auto& c : cases) {
            SCOPED_TRACE((device == known ? "known: " : "fresh: ") + std::string(c.name));
            const std::string header = c.header == Header::Device    ? device
                                       : c.header == Header::TooLong ? std::string(200, 'x')
                                                                     : std::string();
            const auto reply = Client().Raw(c.route, c.body, c.header == Header::None ? nullptr : header.c_str());
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->status, 400) << reply->body;
            EXPECT_FALSE(reply->body.empty());
            EXPECT_EQ(reply->body.find("韩梅梅"), std::string::npos);
        }
        EXPECT_EQ(Audit(), before);
    }
    // The waiting packet is still there, and the fresh device was never registered.
    EXPECT_EQ(Client().Login(known)["hasRedPacket"], true);
}

TEST_P(RedRoutes, ThePlayerIsRegisteredByWhicheverRequestComesFirst)
{
    // The game may ask for a packet or the record while its login is still in flight.
    for (const char* first : {"look/ad/v2", "cash/record/v2", "cash/v2", "cash/trigger/v2"}) {
        SCOPED_TRACE(first);
        const std::string udid = Udid(std::string("first-") + first);
        const int64_t playersBefore = Audit().players;
        const json body = std::string(first) == "cash/trigger/v2"
                              ? json{{"cashNum", 30}, {"aliPayAccount", "a"}, {"phoneNumber", "1"}, {"realName", "n"}}
                              : json::object();
        ASSERT_TRUE(Client().Call(first, body, udid).is_object());
        EXPECT_EQ(Audit().players, playersBefore + 1);
        ASSERT_TRUE(Client().Login(udid).is_object());
        EXPECT_EQ(Audit().players, playersBefore + 1);
    }

    // A login and an ask of a new device at the same moment still make one player.
    for (int round = 0; round < 20; ++round) {
        const std::string udid = Udid("race" + std::to_string(round));
        const int64_t playersBefore = Audit().players;
        json login, ask;
        std::thread a([&] { login = RedClient(server_->Port()).Login(udid); });
        std::thread b([&] { ask = RedClient(server_->Port()).Ask(udid); });
        a.join();
        b.join();
        ASSERT_TRUE(login.is_object());
        EXPECT_EQ(ask, (json{{"hasRedPacket", true}}));
        EXPECT_EQ(Audit().players, playersBefore + 1);
        EXPECT_EQ(Client().Login(udid)["id"], login["id"]);
    }
}

TEST_P(RedRoutes, ServesBothRemoteConfigurationsPointingBackAtItself)
{
    for (const char* path : {"/tovrel/redpacket/1.1.0.json", "/tovrel/redpacket/test/1.1.0.json"}) {
        SCOPED_TRACE(path);
        const auto reply = Client().Http().Get(path);
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200);
        const json doc = json::parse(reply->body);
        EXPECT_EQ(doc["remoteUrl"], (json::array({server_->BaseUrl()})));
        EXPECT_EQ(doc["getCashLimit"], kThresholdFen / 100);
    }
    for (const char* path : {"/tovrel/redpacket/1.0.0.json", "/tovrel/redpacket/test/1.1.0", "/tovrel/redpacket/"}) {
        const auto reply = Client().Http().Get(path);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 404) << path;
    }
}

TEST_P(RedRoutes, TheServedGameConfigurationSwitchesRedPacketsOnAtTheServersThreshold)
{
    const auto reply = Client().Http().Get("/config/1.0.3?t=1");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
    const json doc = json::parse(reply->body);
    for (const auto& record : doc["configs"]) {
        SCOPED_TRACE(record["userLabel"].get<std::string>());
        EXPECT_TRUE(record["isOpenRedEnvelope"].get<bool>());
        EXPECT_EQ(record["serverURL"][0]["urls"], (json::array({server_->BaseUrl()})));
        // The game withdraws exactly its threshold; packets are sized to make it reachable exactly.
        EXPECT_EQ(record["MaxCashLimit"].get<int64_t>() * 100, kThresholdFen);
        // The client's own intervals never make an honest client ask before the server allows.
        EXPECT_GE(record["successRedPacketInterval"].get<int64_t>() * 1000, RedPolicy::kOfferIntervalMs);
        EXPECT_GE(record["failedRedPacketInterval"].get<int64_t>() * 1000, RedPolicy::kOfferIntervalMs);
    }
}

MAHJONG_FOR_EACH_STORE(RedRoutes);

}  // namespace
