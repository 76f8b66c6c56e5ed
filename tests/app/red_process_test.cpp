// The cash red packets end to end: the game binary driven headless, first against a red-packet
// server in the test process that also serves the game configuration (exact requests, scripted
// replies), then against the reference server.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "rewards/FakeRedServer.h"
#include "support/GameProcess.h"
#include "support/ReferenceServerGame.h"
#include "support/SystemLanguage.h"

using nlohmann::json;
using testsupport::ChildProcess;

namespace {

// Path of the red-packet layer, ending in "/" so that the name of a child can be appended
// directly.
const std::string kRed = "RedCanvas/RedEnvelope/";

// What both red-packet fixtures ask of the game: the red-packet layer's objects and texts, one pair
// cleared, and the round going on once the server is gone.
class RedGameTest : public testsupport::GameProcessTest {
protected:
    // The texts checked here are the Chinese ones, as a Chinese system shows them.
    testsupport::SystemLanguage chinese_ = testsupport::SystemLanguage::Chinese();
    // Takes a path below kRed. An object that does not exist counts as not visible, so this can be
    // polled before a panel is there.
    static bool Visible(ChildProcess& game, const std::string& path)
    {
        json found = Ask(game, "find " + kRed + path);
        return found["exists"] == true && found["visible"] == true;
    }
    // Takes a full path, unlike Visible, because the network toast lives under another canvas. An
    // error reply gives an empty string, which lets callers poll until the text appears.
    static std::string Text(ChildProcess& game, const std::string& path)
    {
        json t = Ask(game, "text " + path);
        return t.contains("text") ? t["text"].get<std::string>() : std::string();
    }
    // Clears one free pair of the round under way.
    static void MatchOnePair(ChildProcess& game)
    {
        // The board is asked for anew on each call, so the pair is free now and not just before an
        // earlier match.
        auto pair = FreePair(Ask(game, "board"));
        ASSERT_TRUE(pair);
        EXPECT_TRUE(TapTile(game, pair->first)["ok"]);
        EXPECT_TRUE(TapTile(game, pair->second)["ok"]);
        Ask(game, "wait 0.5");
    }
    // After the server went away mid-round (`before` tiles were on the board): a match brings the
    // network toast, the next match still clears its pair, and the game closes normally.
    static void ExpectTheRoundGoesOnWithoutTheServer(ChildProcess& game, int before)
    {
        MatchOnePair(game);
        // The failed request comes back in real time, on a thread of its own: on a busy machine the
        // toast may come a few frames later.
        EXPECT_TRUE(Until(game, [&] { return Text(game, "BubbleCanvas/Bubble/Text") == "网络连接失败!"; }))
            << Text(game, "BubbleCanvas/Bubble/Text");
        EXPECT_FALSE(Visible(game, "waitOpen"));
        MatchOnePair(game);
        json board = Ask(game, "board");
        EXPECT_EQ(board["status"], "Normal");
        // Two matches of two tiles each were made since `before` was counted, hence 4 fewer. The
        // failed request must not undo or block either match.
        EXPECT_EQ(OnBoard(board), before - 4);
        EXPECT_TRUE(Ask(game, "quit")["ok"]);
        EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
    }
};

// Runs the game against a scripted server living in the test process. The server counts requests
// by route and keeps them, so a test can check exactly what the game sent as well as what it made
// of the reply.
class RedProcessTest : public RedGameTest {
protected:
    void SetUp() override
    {
        GameProcessTest::SetUp();
        server_.ServeReferenceConfig();
        // The balance starts at 29.7 and the scripted packet is worth 0.3, so the new balance of
        // 30 in the cash/v2 reply adds up. A test that needs other figures calls Default again
        // before the request is made.
        server_.Default("login", R"({"id":42,"hasRedPacket":false,"sumCash":29.7})");
        server_.Default("look/ad/v2", R"({"hasRedPacket":true})");
        server_.Default("cash/v2", R"({"redMoney":0.3,"sumCash":30,"hasRedPacket":false})");
        server_.Default("cash/record/v2", "{}");
    }
    std::vector<std::string> Game() const { return Args({"--server", server_.BaseUrl()}); }
    // Waits until the server has had `count` requests on `route`, then lets the reply come back
    // and the game take it. Replies travel in real time while the game's clock is simulated, so the
    // waits give real time too: a loaded machine must not outrun them.
    bool WaitFor(ChildProcess& game, const std::string& route, int count = 1)
    {
        // Gives up after 500 rounds, which is at least 5 seconds of real time and 10 seconds of
        // game time. The count runs from the start of the test, so waiting for a later request on
        // the same route needs a higher `count`.
        for (int i = 0; i < 500 && server_.Count(route) < count; ++i) {
            Ask(game, "wait 0.02");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // 15 more rounds, at least 150 ms of real time and 0.3 seconds of game time, for the reply
        // to travel back after the server has seen the request.
        for (int i = 0; i < 15; ++i) {
            Ask(game, "wait 0.02");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return server_.Count(route) >= count;
    }
    // Request bodies end in four zero bytes. This checks them and cuts them off, so what is left
    // can be compared or parsed as JSON: a body of "{}" arrives as 6 bytes and comes back as 2.
    static std::string Body(const rewards_test::FakeRedServer::Request& r)
    {
        EXPECT_GE(r.body.size(), 4u);
        EXPECT_EQ(r.body.substr(r.body.size() - 4), std::string(4, '\0'));
        return r.body.substr(0, r.body.size() - 4);
    }
    // As a member of the fixture it outlives the game process, which is a local of the test body.
    rewards_test::FakeRedServer server_;
};

TEST_F(RedProcessTest, TheLoginAndAPacketGoThroughTheGamesTransport)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Game()));
    Launch(game);
    ASSERT_TRUE(WaitFor(game, "login")) << game.ErrorLog();
    json login = json::parse(Body(server_.To("login").front()));
    EXPECT_EQ(login["device"], "android");
    EXPECT_EQ(login["gamePackage"], login["realGamePackage"]);
    // The same device id must appear in three places: the login body, the request header and the
    // game's own preferences.
    EXPECT_EQ(login["deviceudid"], Ask(game, "pref get __CommonUtils_UDID___")["value"]);
    EXPECT_EQ(server_.To("login").front().headers.find("deviceudid")->second, login["deviceudid"]);
    // The server sent the id as the number 42; the game keeps it as a string preference.
    EXPECT_EQ(Ask(game, "pref get PlayerId")["value"], "42");
    EXPECT_EQ(Text(game, kRed + "getCash/Plate/cashNum"), "29.7元");

    ASSERT_TRUE(Start(game, 1)["ok"]);
    MatchOnePair(game);
    ASSERT_TRUE(WaitFor(game, "look/ad/v2"));
    // The whole text is compared, so the order of the fields and the lack of spaces are checked
    // too.
    EXPECT_EQ(Body(server_.To("look/ad/v2").front()), R"({"currentPassedID":-1})");
    Ask(game, "wait 0.6");
    EXPECT_TRUE(Visible(game, "waitOpen"));
    // `press` is refused when the button is hidden or something else takes the raycast, so an ok
    // here also shows that the panel can really be reached by a tap.
    EXPECT_TRUE(Ask(game, "press RedPacketManager.WaitOpenHandler")["ok"]);
    ASSERT_TRUE(WaitFor(game, "cash/v2"));
    EXPECT_EQ(Body(server_.To("cash/v2").front()), "{}");
    EXPECT_EQ(Ask(game, "pref get First_Red_Open")["value"], 1) << "the first packet opens without a video";
    EXPECT_TRUE(Visible(game, "haveOpen"));
    // The panel shows redMoney as the packet and sumCash as the balance; the plate outside the
    // panel must follow with the same balance.
    EXPECT_EQ(Text(game, kRed + "haveOpen/currRedNum"), "0.3元");
    EXPECT_EQ(Text(game, kRed + "haveOpen/allRedNum"), "余额：30元");
    EXPECT_EQ(Text(game, kRed + "getCash/Plate/cashNum"), "30元");
    EXPECT_TRUE(Ask(game, "press RedPacketManager.CloseRedEnvelope")["ok"]);
    Ask(game, "wait 0.5");
    EXPECT_FALSE(Visible(game, "haveOpen"));
    // The round goes on under the closed panel.
    MatchOnePair(game);
    EXPECT_EQ(Ask(game, "board")["status"], "Normal");
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

TEST_F(RedProcessTest, AWithdrawalBelowTheThresholdIsRefusedAndOneAboveIsAccepted)
{
    // Replaces the login reply of SetUp, and must do so before the game starts, because the login
    // is sent during launch.
    server_.Default("login", R"({"id":42,"hasRedPacket":false,"sumCash":12.5})");
    ChildProcess game;
    ASSERT_TRUE(game.Start(Game()));
    Launch(game);
    ASSERT_TRUE(WaitFor(game, "login")) << game.ErrorLog();
    EXPECT_TRUE(Ask(game, "press RedPacketManager.GetCashHandler")["ok"]);
    Ask(game, "wait 0.6");
    EXPECT_EQ(Text(game, kRed + "haveOpen/allRedNum"), "余额：12.5元");
    EXPECT_TRUE(Ask(game, "press RedPacketManager.OpenCashTips")["ok"]);
    Ask(game, "wait 0.6");
    EXPECT_TRUE(Visible(game, "cashTips/Panel"));
    // The same button leads to the tips or to the form depending on the balance: 12.5 is below 30,
    // so just the tips may show.
    EXPECT_FALSE(Visible(game, "fillInfo"));
    EXPECT_EQ(Text(game, kRed + "cashTips/Panel/Limit"), "满30元可以提现");
    EXPECT_EQ(Text(game, kRed + "cashTips/Panel/Rule"), "红包金额达到30.00元方可提现");
    EXPECT_TRUE(Ask(game, "press RedPacketManager.CloseCashTips")["ok"]);
    Ask(game, "wait 0.5");
    EXPECT_FALSE(Visible(game, "cashTips"));
    // The panel is closed before the round starts, as it would otherwise lie over the screen the
    // test taps on.
    EXPECT_TRUE(Ask(game, "press RedPacketManager.CloseRedEnvelope")["ok"]);
    Ask(game, "wait 0.5");

    // A packet brings the balance to the threshold: the form opens and the request is accepted.
    server_.Default("cash/v2", R"({"redMoney":17.5,"sumCash":30,"hasRedPacket":false})");
    server_.Default("cash/trigger/v2", R"({"isCash":true,"surplusCash":0,"uuid":"a1b2c3d4e5f6","TIP":""})");
    server_.Default("cash/record/v2", R"({"uuid":"a1b2c3d4e5f6","cashNum":30,"createTime":"1766640000000"})");
    ASSERT_TRUE(Start(game, 1)["ok"]);
    MatchOnePair(game);
    ASSERT_TRUE(WaitFor(game, "look/ad/v2"));
    Ask(game, "wait 0.6");
    EXPECT_TRUE(Ask(game, "press RedPacketManager.WaitOpenHandler")["ok"]);
    ASSERT_TRUE(WaitFor(game, "cash/v2"));
    // The balance is now 12.5 + 17.5 = 30, exactly the threshold, so this also checks that
    // reaching the limit is enough and going over it is not required.
    EXPECT_TRUE(Ask(game, "press RedPacketManager.OpenCashTips")["ok"]);
    Ask(game, "wait 0.6");
    ASSERT_TRUE(Visible(game, "fillInfo"));
    EXPECT_TRUE(Ask(game, "type " + kRed + "fillInfo/nameInput 张三")["ok"]);
    EXPECT_TRUE(Ask(game, "type " + kRed + "fillInfo/acountInput zs@example.com")["ok"]);
    EXPECT_TRUE(Ask(game, "type " + kRed + "fillInfo/phoneInput 13800138000")["ok"]);
    EXPECT_TRUE(Ask(game, "press RedPacketManager.OnSubInfoHandle")["ok"]);
    ASSERT_TRUE(WaitFor(game, "cash/trigger/v2"));
    // Asks for the second request on this route, so that a record fetched before the withdrawal is
    // not mistaken for the one that follows it.
    ASSERT_TRUE(WaitFor(game, "cash/record/v2", 2));
    // The game asks for the whole balance, written as 30.0, and passes on the three typed fields
    // unchanged.
    EXPECT_EQ(Body(server_.To("cash/trigger/v2").front()),
              R"({"cashNum":30.0,"aliPayAccount":"zs@example.com","phoneNumber":"13800138000","realName":"张三"})");
    EXPECT_TRUE(Visible(game, "SubInfo"));
    EXPECT_EQ(Text(game, kRed + "SubInfo/acountText"), "zs@example.com（已绑定）");
    EXPECT_EQ(Text(game, kRed + "getCash/Plate/cashNum"), "0元") << "30 withdrawn from 30 leaves nothing";
    EXPECT_EQ(Text(game, kRed + "haveOpen/allRedNum"), "余额：0元");
    EXPECT_TRUE(Ask(game, "press RedPacketManager.CloseInfo")["ok"]);
    Ask(game, "wait 0.5");
    EXPECT_TRUE(Ask(game, "press RedPacketManager.OpenCashRecord")["ok"]);
    Ask(game, "wait 0.6");
    // The order number shown is the first eight characters of the uuid, "a1b2c3d4", followed by
    // 42, the player id from the login.
    EXPECT_EQ(Text(game, kRed + "cashRecord/recordID"), "订单号:a1b2c3d442");
    EXPECT_EQ(Text(game, kRed + "cashRecord/recordCashNum"), "金额:30元");
    // None of the form's personal data reached the game's log.
    std::string log = Ask(game, "log 2000").dump();
    EXPECT_EQ(log.find("13800138000"), std::string::npos);
    EXPECT_EQ(log.find("zs@example.com"), std::string::npos);
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
    // Looked at once more after the exit, so that lines written while closing are covered too.
    EXPECT_EQ(game.ErrorLog().find("13800138000"), std::string::npos);
}

TEST_F(RedProcessTest, TheServerStoppingMidGameGivesTheNetworkToastAndTheRoundGoesOn)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Game()));
    Launch(game);
    ASSERT_TRUE(WaitFor(game, "login")) << game.ErrorLog();
    ASSERT_TRUE(Start(game, 1)["ok"]);
    // Counted before the server stops and before any match, since the shared check expects exactly
    // two pairs fewer than this.
    const int before = OnBoard(Ask(game, "board"));
    server_.Stop();
    ExpectTheRoundGoesOnWithoutTheServer(game, before);
}

}  // namespace

// The same paths against the reference server itself on a free port.
namespace {

// Runs the same red-packet checks against the reference server. Its requests are not counted here
// and it picks the amounts itself, so these tests poll the game with Until for a visible effect
// and compare texts with each other instead of with scripted figures.
class RedServerProcessTest : public testsupport::WithReferenceServer<RedGameTest> {
protected:
    // The stored PlayerId is the sign of a finished login. This works for a first start; on data
    // from an earlier run the preference is there from the beginning and proves nothing.
    static bool LoggedIn(ChildProcess& game)
    {
        return Until(game, [&] { return Ask(game, "pref get PlayerId")["exists"] == true; });
    }
    // Sets the player's balance in the server's own store, as the packets of many days would.
    void SetServerBalance(int64_t playerId, int64_t fen)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(server_.DbPath().c_str(), &db), SQLITE_OK);
        // The server has the same database open. The timeout lets SQLite wait up to 5 seconds for
        // a lock instead of failing at once.
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE players SET balance_fen = ? WHERE id = ?", -1, &st, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int64(st, 1, fen);
        sqlite3_bind_int64(st, 2, playerId);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        // An UPDATE that matches no row also ends in SQLITE_DONE, so the number of changed rows is
        // what proves that the player exists. It has to be read before the connection is closed.
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }
};

TEST_F(RedServerProcessTest, ALoginAndAPacketThroughTheGamesTransport)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Game()));
    Launch(game);
    ASSERT_TRUE(LoggedIn(game)) << game.ErrorLog();
    EXPECT_NE(Ask(game, "pref get PlayerId")["value"], "0");
    EXPECT_TRUE(Visible(game, "getCash"));
    ASSERT_TRUE(Start(game, 1)["ok"]);
    MatchOnePair(game);
    ASSERT_TRUE(Until(game, [&] { return Visible(game, "waitOpen"); })) << "the first ask is granted";
    EXPECT_TRUE(Ask(game, "press RedPacketManager.WaitOpenHandler")["ok"]);
    ASSERT_TRUE(Until(game, [&] { return Visible(game, "haveOpen"); }));
    // The amount is read from the panel because the server chooses it; the balance and the plate
    // are then checked against this text.
    const std::string amount = Text(game, kRed + "haveOpen/currRedNum");
    EXPECT_NE(amount, "0元");
    EXPECT_EQ(Text(game, kRed + "haveOpen/allRedNum"), "余额：" + amount) << "the first packet is the whole balance";
    EXPECT_EQ(Text(game, kRed + "getCash/Plate/cashNum"), amount);
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

TEST_F(RedServerProcessTest, AWithdrawalBelowTheThresholdIsRefusedAndAboveItIsAccepted)
{
    // Declared outside the block because the id learned in the first run is needed to change that
    // player's balance between the runs.
    int64_t player = 0;
    {
        ChildProcess game;
        ASSERT_TRUE(game.Start(Game()));
        Launch(game);
        ASSERT_TRUE(LoggedIn(game)) << game.ErrorLog();
        player = std::stoll(Ask(game, "pref get PlayerId")["value"].get<std::string>());
        EXPECT_TRUE(Ask(game, "press RedPacketManager.GetCashHandler")["ok"]);
        Ask(game, "wait 0.6");
        EXPECT_TRUE(Ask(game, "press RedPacketManager.OpenCashTips")["ok"]);
        Ask(game, "wait 0.6");
        EXPECT_TRUE(Visible(game, "cashTips/Panel"));
        EXPECT_FALSE(Visible(game, "fillInfo"));
        EXPECT_EQ(Text(game, kRed + "cashTips/Panel/Rule"), "红包金额达到30.00元方可提现");
        EXPECT_TRUE(Ask(game, "quit")["ok"]);
        EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
    }
    // The store counts in hundredths: 3000 fen are the 30.00 yuan of the threshold. The first game
    // has exited by now, so the next start has to fetch the new balance.
    SetServerBalance(player, 3000);
    ChildProcess game;
    ASSERT_TRUE(game.Start(Game()));
    AgreeToPrivacy(game);
    // The reply is not checked; the wait for the balance that follows decides whether the game got
    // far enough.
    Ask(game, "press HomeScene.PerformTransition");
    // Waits for the balance and not for LoggedIn, which would be true at once because the first
    // run already stored the PlayerId.
    ASSERT_TRUE(Until(game, [&] { return Text(game, kRed + "getCash/Plate/cashNum") == "30元"; })) << game.ErrorLog();
    EXPECT_TRUE(Ask(game, "press RedPacketManager.GetCashHandler")["ok"]);
    Ask(game, "wait 0.6");
    EXPECT_TRUE(Ask(game, "press RedPacketManager.OpenCashTips")["ok"]);
    Ask(game, "wait 0.6");
    ASSERT_TRUE(Visible(game, "fillInfo"));
    EXPECT_TRUE(Ask(game, "type " + kRed + "fillInfo/nameInput 张三")["ok"]);
    EXPECT_TRUE(Ask(game, "type " + kRed + "fillInfo/acountInput zs@example.com")["ok"]);
    EXPECT_TRUE(Ask(game, "type " + kRed + "fillInfo/phoneInput 13800138000")["ok"]);
    EXPECT_TRUE(Ask(game, "press RedPacketManager.OnSubInfoHandle")["ok"]);
    ASSERT_TRUE(Until(game, [&] { return Visible(game, "SubInfo"); })) << game.ErrorLog();
    EXPECT_EQ(Text(game, kRed + "SubInfo/acountText"), "zs@example.com（已绑定）");
    EXPECT_EQ(Text(game, kRed + "getCash/Plate/cashNum"), "0元");
    EXPECT_EQ(Text(game, kRed + "haveOpen/allRedNum"), "余额：0元");
    EXPECT_TRUE(Ask(game, "press RedPacketManager.CloseInfo")["ok"]);
    Ask(game, "wait 0.5");
    // The form's success and the record come separately, so the button that opens the record may
    // appear later than SubInfo.
    ASSERT_TRUE(Until(game, [&] { return Visible(game, "haveOpen/CashRecordButton"); })) << "the record arrived";
    EXPECT_TRUE(Ask(game, "press RedPacketManager.OpenCashRecord")["ok"]);
    Ask(game, "wait 0.6");
    EXPECT_EQ(Text(game, kRed + "cashRecord/recordCashNum"), "金额:30元");
    // rfind with position 0 tests whether the text starts with the prefix. The number after it is
    // made by the server, so it cannot be compared with a fixed value.
    EXPECT_EQ(Text(game, kRed + "cashRecord/recordID").rfind("订单号:", 0), 0u);
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

TEST_F(RedServerProcessTest, TheServerStoppingMidGameGivesTheNetworkToastAndTheRoundGoesOn)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Game()));
    Launch(game);
    ASSERT_TRUE(LoggedIn(game)) << game.ErrorLog();
    ASSERT_TRUE(Start(game, 1)["ok"]);
    const int before = OnBoard(Ask(game, "board"));
    // Stopped after the login and the start of the round, so the first request to fail is one made
    // during play.
    server_.Stop();
    ExpectTheRoundGoesOnWithoutTheServer(game, before);
}

}  // namespace
