// The rob feature end to end: the game binary driven headless against the reference server, its
// attempts decided, paid and recorded by the server, and its daily limits across the server's
// change of day.
#include <gtest/gtest.h>

#include <httplib.h>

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

// It ends in a slash so that a child's name can be joined straight on, as in kPopup + "RobWindow".
const std::string kPopup = "RobCanvas/RobPopup/";

// What the rob tests ask of the game: the rob manager's and window's state, the rows, one attempt.
class RobGameTest : public testsupport::GameProcessTest {
protected:
    // The texts checked here are the Chinese ones, as a Chinese system shows them.
    testsupport::SystemLanguage chinese_ = testsupport::SystemLanguage::Chinese();
    static json Rob(ChildProcess& game) { return Component(game, "RobCanvas", "TR::Rob::RobManager"); }
    static json Window(ChildProcess& game) { return Component(game, kPopup + "RobWindow", "RobWindow"); }
    static bool Visible(ChildProcess& game, const std::string& path)
    {
        const json found = Ask(game, "find " + path);
        return found["exists"] == true && found["visible"] == true;
    }
    static std::string Text(ChildProcess& game, const std::string& path)
    {
        const json t = Ask(game, "text " + path);
        return t.contains("text") ? t["text"].get<std::string>() : std::string();
    }
    // Launches a new install and waits for its login and its first rob status (the badge).
    static void LaunchAndReachRob(ChildProcess& game)
    {
        Launch(game);
        ASSERT_TRUE(Until(game, [&] { return Rob(game).value("firstMessage", false) && Rob(game)["userID"] != 0; }))
            << game.ErrorLog();
    }
    // Opens the rob popup and waits for its rows.
    static void OpenPopup(ChildProcess& game)
    {
        ASSERT_TRUE(Ask(game, "press RobManager.OpenRobPopup")["ok"]);
        ASSERT_TRUE(Until(game, [&] { return !Text(game, kPopup + "RobContent/RobItem1/PlayerName").empty(); }));
    }
    static void ClosePopup(ChildProcess& game)
    {
        ASSERT_TRUE(Ask(game, "press RobPopup.Close")["ok"]);
        Ask(game, "wait 0.5");
    }
    // The first row that can still be robbed (0-based), or -1.
    static int OpenRow(ChildProcess& game)
    {
        for (int k = 0; k < 5; ++k)
            if (Visible(game, kPopup + "RobContent/RobItem" + std::to_string(k + 1) + "/Rob")) return k;
        return -1;
    }
    // One whole attempt on the first open row: the outcome, the arrow, the trigger and the window
    // closing. Answers the outcome.
    static bool Attempt(ChildProcess& game, int& row)
    {
        row = OpenRow(game);
        EXPECT_GE(row, 0);
        const int before = Rob(game)["surplusRobNum"];
        EXPECT_TRUE(Ask(game, "press RobItem.RobHandler 0")["ok"]);
        EXPECT_TRUE(Until(game, [&] { return Visible(game, kPopup + "RobWindow"); }));
        Ask(game, "wait 0.3");
        EXPECT_TRUE(Ask(game, "press RobWindow.StopRob")["ok"]);
        EXPECT_TRUE(Until(game, [&] { return Rob(game)["surplusRobNum"] == before - 1; })) << game.ErrorLog();
        const bool won = Window(game)["robResult"];
        const double stopX = Window(game)["stopX"];
        EXPECT_TRUE(won ? stopX >= 20 && stopX <= 249 : stopX >= -250 && stopX <= -21) << stopX;
        EXPECT_TRUE(Until(game, [&] { return !Visible(game, kPopup + "RobWindow"); }));
        return won;
    }
};

// Against a rob server in the test process that also serves the game configuration: the exact
// requests of the binary, scripted replies.
class RobProcessTest : public RobGameTest {
protected:
    void SetUp() override
    {
        GameProcessTest::SetUp();
        server_.ServeReferenceConfig();
        // The ID 42 comes back in the request bodies that the tests compare, and the balance of
        // 1.5 is what the won amount is added to.
        server_.Default("login", R"({"id":42,"hasRedPacket":false,"sumCash":1.5})");
        server_.Default("look/ad/v2", R"({"hasRedPacket":false})");
        server_.Default("cash/record/v2", "{}");
        // One attempt is left and both rows are in state 3, so OpenRow finds row 0 and a single
        // attempt uses up the count.
        server_.Default("rob", R"({"result":true,"robAddADTime":0,"sumCash":1.5,"userID":42,"surplusRobNum":1,)"
                               R"("todaySuccessNum":0,"robList":[{"money":0.8,"robID":5,"state":3,"username":"阿明"},)"
                               R"({"money":1.2,"robID":6,"state":3,"username":"小红"}]})");
        server_.Default("rob/result", R"({"result":true})");
        // This reply continues the one for rob: the first row changes from state 3 to 2, the count
        // goes from 1 to 0, and 1.5 + 0.8 gives the new balance of 2.3. Changing one of these
        // figures means changing the others and the texts expected in the test.
        server_.Default("rob/trigger",
                        R"({"robResult":true,"surplusRobNum":0,"redMoney":0.8,"sumCash":2.3,)"
                        R"("todaySuccessNum":1,"robList":[{"money":0.8,"robID":5,"state":2,"username":"阿明"},)"
                        R"({"money":1.2,"robID":6,"state":3,"username":"小红"}]})");
        // It gives back one attempt and sets 60 seconds, the upper bound for the cooldown read
        // from the button.
        server_.Default("rob/add", R"({"result":true,"surplusRobNum":1,"robAddADTime":60,"todaySuccessNum":1})");
        // The new list has a single row under a new name, so the test can tell from RobItem1 that
        // the list was replaced.
        server_.Default("rob/change",
                        R"({"robList":[{"money":0.5,"robID":7,"state":3,"username":"老王"}],"todaySuccessNum":1})");
        server_.Default("rob/record", R"({"type":1,"totalSuccessNum":1,"record":[{"userName":"阿明","param":0.8,)"
                                      R"("createTime":1798016400000}]})");
    }
    // The server's address is known only once server_ exists, so the arguments are built for each
    // start instead of being a constant.
    std::vector<std::string> Game() const { return Args({"--server", server_.BaseUrl()}); }
    // Answers the body of request i to the route without its last four characters. A request that
    // was not sent gives an empty string, so the comparison fails with a readable difference
    // instead of an access past the end.
    std::string Body(const std::string& route, size_t i = 0) const
    {
        const auto sent = server_.To(route);
        if (sent.size() <= i) return "";
        return sent[i].body.substr(0, sent[i].body.size() - 4);
    }
    // As a member of the fixture it is built anew for each test, so no requests carry over, and it
    // outlives the ChildProcess, which is local to the test body.
    rewards_test::FakeRedServer server_;
};

TEST_F(RobProcessTest, ThePlayScreensButtonOpensTheListAndAWonAttemptIsPaidRecordedAndBoughtAgain)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Game()));
    LaunchAndReachRob(game);
    EXPECT_EQ(Body("rob"), R"({"userID":42})");
    ASSERT_TRUE(Start(game, 1)["ok"]);
    // The play screen gives the entry its place; over a board it may have stepped aside from it.
    const json floating = Component(game, "GameManager", "StepAside");
    ASSERT_EQ(floating["items"].size(), 2u) << floating.dump();
    EXPECT_EQ(floating["items"][1]["home"][1], 330.0) << "the play screen's place";
    OpenPopup(game);
    EXPECT_EQ(Text(game, kPopup + "RobContent/RobItem2/PlayerName"), "小红");
    EXPECT_EQ(Text(game, kPopup + "RobContent/RobSurplusRobNum"), "今日剩余抢夺次数：1");

    int row = -1;
    EXPECT_TRUE(Attempt(game, row));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(Body("rob/result"), R"({"userID":42})");
    EXPECT_EQ(Body("rob/trigger"), R"({"userID":42,"robID":5})");
    EXPECT_EQ(Text(game, kPopup + "RobContent/RobItem1/Result"), "抢夺成功");
    EXPECT_EQ(Text(game, "RedCanvas/RedEnvelope/getCash/Plate/cashNum"), "2.3元");
    EXPECT_FALSE(Visible(game, "RobEntryCanvas/OpenRob/RedTips")) << "no attempts left";

    // No attempts: a video buys one, with the cooldown on the button; another brings new targets.
    ASSERT_TRUE(Ask(game, "press RobPopup.AddTimesHandler")["ok"]);
    ASSERT_TRUE(Until(game, [&] { return Rob(game)["surplusRobNum"] == 1; })) << game.ErrorLog();
    EXPECT_EQ(Text(game, kPopup + "RobContent/RobSurplusRobNum"), "今日剩余抢夺次数：1");
    // The cooldown counts down from the server's minute: 01:00 until a frame has gone by.
    const std::string cooldown = Text(game, kPopup + "RobContent/AddTime/Caption");
    ASSERT_EQ(cooldown.size(), 5u) << cooldown;
    const int left = std::stoi(cooldown.substr(0, 2)) * 60 + std::stoi(cooldown.substr(3, 2));
    EXPECT_TRUE(left > 0 && left <= 60) << cooldown;
    ASSERT_TRUE(Ask(game, "press RobPopup.ChangeHandler")["ok"]);
    ASSERT_TRUE(Until(game, [&] { return Text(game, kPopup + "RobContent/RobItem1/PlayerName") == "老王"; }));
    EXPECT_TRUE(Visible(game, kPopup + "RobContent/RobItem1/Rob"));

    ASSERT_TRUE(Ask(game, "press RobPopup.OpenRobRecord")["ok"]);
    ASSERT_TRUE(Until(game, [&] { return Visible(game, kPopup + "RobRecordContent/RobObj/shopSv/Content/cell_1"); }));
    EXPECT_EQ(Body("rob/record"), R"({"userID":42,"type":1})");
    EXPECT_EQ(Text(game, kPopup + "RobRecordContent/RobObj/shopSv/Content/cell_1/RobMoney"), "+0.8元");
    ClosePopup(game);
    ClosePopup(game);
    EXPECT_FALSE(Visible(game, "RobCanvas/RobPopup"));
    // The round goes on under the closed popup.
    EXPECT_EQ(Ask(game, "board")["status"], "Normal");
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

TEST_F(RobProcessTest, TheEntryStepsAsideWhileAPopUpOfTheScreensIsUpAndBackClosesThePopUpFirst)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Game()));
    LaunchAndReachRob(game);
    ASSERT_TRUE(Until(game, [&] { return Visible(game, "RobEntryCanvas/OpenRob"); }));
    // The start pop-up's close button lies where the entry does; it closes by its button or by
    // the back key, which leaves the map where it is.
    for (const char* closing : {"press StartGamePopup.OnCloseButtonPressed", "back"}) {
        // The button is looked up again on each pass, which also proves that the map is still
        // there after the first closing.
        const json one = MapButton(Ask(game, "map"), 1);
        ASSERT_FALSE(one.is_null());
        ASSERT_TRUE(TapAt(game, one)["ok"]);
        Ask(game, "wait 1");
        ASSERT_TRUE(Visible(game, "MainCanvas/Popups/StartGamePopup"));
        EXPECT_FALSE(Visible(game, "RobEntryCanvas/OpenRob"));
        ASSERT_TRUE(Ask(game, closing)["ok"]) << closing;
        Ask(game, "wait 1");
        EXPECT_FALSE(Visible(game, "MainCanvas/Popups/StartGamePopup")) << closing;
        // The back key must be used up by the pop-up. If it reached the map as well, the stage
        // screen would be gone here.
        EXPECT_TRUE(ScreenShows(game, "StageScreen")) << closing;
        EXPECT_TRUE(Visible(game, "RobEntryCanvas/OpenRob")) << closing;
    }
}

TEST_F(RobProcessTest, TheWheelFromTheHomeScreenSpinsOntoItsSegmentAndPaysIntoItsStore)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Game()));
    Launch(game);
    ASSERT_TRUE(Ask(game, "press MapStageController.OnBackClick")["ok"]);
    Ask(game, "wait 1");
    const int coins = Ask(game, "pref get num_coins")["value"];
    // A spin plays a rewarded video first. The ads start once the configuration has come from the
    // server, in real time, and a busy machine may not have it by now: the spin waits for them.
    ASSERT_TRUE(Until(game, [&] { return LogHas(game, "Initialize Ad:"); })) << game.ErrorLog();
    ASSERT_TRUE(Ask(game, "press WheelButton.OpenWheelPopup")["ok"]);
    Ask(game, "wait 1");
    EXPECT_EQ(Text(game, "MainCanvas/Popups/WheelPopUp/countText"), "剩余次数:5/5");
    ASSERT_TRUE(Ask(game, "press WheelPopUp.OnTurnWheelHandle")["ok"]);
    ASSERT_TRUE(Until(game, [&] {
        const json w = Component(game, "MainCanvas/Popups/WheelPopUp", "WheelPopUp");
        return w["count"] == 4 && w["isStart"] == false;
    })) << game.ErrorLog();
    const json wheel = Component(game, "MainCanvas/Popups/WheelPopUp", "WheelPopUp");
    const int segment = wheel["lastResult"];
    EXPECT_EQ(wheel["angle"], wheel["finalAngle"]);
    EXPECT_EQ(Ask(game, "pref get Wheel_Count")["value"], 4);
    const int gained[8][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 20},  {0, 0, 50},
                              {2, 0, 0}, {0, 2, 0}, {0, 0, 100}, {0, 0, 200}};
    auto stored = [&](const std::string& key) {
        const json v = Ask(game, "pref get " + key);
        return v["exists"] == true ? v["value"].get<int>() : 0;
    };
    ASSERT_GE(segment, 0);
    EXPECT_EQ(stored("num_boosters_0"), gained[segment][0]);
    EXPECT_EQ(stored("num_boosters_1"), gained[segment][1]);
    EXPECT_EQ(stored("num_coins") - coins, gained[segment][2]);
    EXPECT_TRUE(Ask(game, "press WheelPopUp.OnClose")["ok"]);
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

// Against the reference server: attempts decided, paid and recorded by it, its days on its own clock.
class RobServerProcessTest : public testsupport::WithReferenceServer<RobGameTest> {
protected:
    // Sets the server's clock through its test route. A missing reply is a fatal failure, since
    // reply may not be dereferenced without one, but it ends only this helper and not the calling
    // test.
    void MoveServerClock(const std::string& utc)
    {
        httplib::Client http(server_.BaseUrl());
        const auto reply = http.Post("/test/clock", json{{"set", utc}}.dump(), "application/json");
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200) << reply->body;
    }
};

TEST_F(RobServerProcessTest, ARobRoundTripThroughTheGamesTransport)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Game()));
    LaunchAndReachRob(game);
    EXPECT_TRUE(Visible(game, "RobEntryCanvas/OpenRob/RedTips")) << "a new player has attempts: the badge";
    OpenPopup(game);
    // The daily number is the server's to choose, so the test takes it from the game and checks
    // only the change against it.
    const int attempts = Rob(game)["surplusRobNum"];
    ASSERT_GT(attempts, 0);
    EXPECT_EQ(Text(game, kPopup + "RobContent/RobSurplusRobNum"), "今日剩余抢夺次数：" + std::to_string(attempts));

    int row = -1;
    // The name is read before the attempt, from the row that Attempt will pick as well, because
    // nothing changes the rows in between. The history is compared with it later.
    const std::string name =
        Text(game, kPopup + "RobContent/RobItem" + std::to_string(OpenRow(game) + 1) + "/PlayerName");
    // The server decides the outcome, so the test has to hold for both. Checks on money and on the
    // history entry run only after a win.
    const bool won = Attempt(game, row);
    const std::string rowPath = kPopup + "RobContent/RobItem" + std::to_string(row + 1) + "/";
    EXPECT_EQ(Text(game, rowPath + "Result"), won ? "抢夺成功" : "抢夺失败");
    // The row is used up after a loss too, not only after a win.
    EXPECT_FALSE(Visible(game, rowPath + "Rob"));
    EXPECT_EQ(Text(game, kPopup + "RobContent/RobSurplusRobNum"), "今日剩余抢夺次数：" + std::to_string(attempts - 1));
    const double sumCash = Rob(game)["sumCash"];
    if (won) {
        EXPECT_GT(sumCash, 0);
        EXPECT_EQ(Text(game, "RedCanvas/RedEnvelope/getCash/Plate/cashNum"), Text(game, rowPath + "RobMoney"))
            << "a new player's balance is the amount robbed";
    }

    // The history lists the attempt.
    ASSERT_TRUE(Ask(game, "press RobPopup.OpenRobRecord")["ok"]);
    ASSERT_TRUE(Until(game, [&] { return Visible(game, kPopup + "RobRecordContent"); }));
    EXPECT_EQ(Text(game, kPopup + "RobRecordContent/RobObj/RobSuccess"),
              std::string("抢夺成功次数：") + (won ? "1" : "0"));
    if (won) {
        ASSERT_TRUE(
            Until(game, [&] { return Visible(game, kPopup + "RobRecordContent/RobObj/shopSv/Content/cell_1"); }));
        EXPECT_EQ(Text(game, kPopup + "RobRecordContent/RobObj/shopSv/Content/cell_1/PlayerName"), name);
    }
    ClosePopup(game);  // back to the rows
    EXPECT_FALSE(Visible(game, kPopup + "RobRecordContent"));
    ClosePopup(game);
    EXPECT_FALSE(Visible(game, "RobCanvas/RobPopup"));
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

TEST_F(RobServerProcessTest, TheDailyAttemptsEndAndComeBackWithTheServersNextDay)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Game()));
    LaunchAndReachRob(game);
    OpenPopup(game);
    const int attempts = Rob(game)["surplusRobNum"];
    ASSERT_GT(attempts, 0);
    // HasFatalFailure covers the helpers above: an ASSERT that fails in LaunchAndReachRob or
    // OpenPopup returns only from the helper, and without this condition the loop would run
    // against a game that is not ready.
    for (int i = 0; i < attempts && !HasFatalFailure(); ++i) {
        if (OpenRow(game) < 0) {  // every target of the list was tried: a fresh list for a video
            ASSERT_TRUE(Ask(game, "press RobPopup.ChangeHandler")["ok"]);
            ASSERT_TRUE(Until(game, [&] { return OpenRow(game) >= 0; })) << game.ErrorLog();
        }
        int row = -1;
        Attempt(game, row);
    }
    EXPECT_EQ(Rob(game)["surplusRobNum"], 0);
    EXPECT_FALSE(Visible(game, "RobEntryCanvas/OpenRob/RedTips")) << "no attempts: no badge";
    // An open row is needed for the next press, so that the refusal can come only from the spent
    // attempts and not from a list without a button.
    if (OpenRow(game) < 0) {
        ASSERT_TRUE(Ask(game, "press RobPopup.ChangeHandler")["ok"]);
        ASSERT_TRUE(Until(game, [&] { return OpenRow(game) >= 0; }));
    }
    ASSERT_TRUE(Ask(game, "press RobItem.RobHandler 0")["ok"]);
    EXPECT_EQ(Text(game, "BubbleCanvas/Bubble/Text"), "今日抢夺次数已用尽");

    // The server's next day gives the day's attempts again.
    ClosePopup(game);
    // The popup is closed before the clock moves and opened after it, so the new count has to come
    // from a status asked for on the new day.
    MoveServerClock("2026-12-24T02:00:00");
    OpenPopup(game);
    // The count is polled because OpenPopup waits only for a name in the first row, which can be
    // there before the new count is.
    ASSERT_TRUE(Until(game, [&] { return Rob(game)["surplusRobNum"] == attempts; })) << Rob(game).dump();
    EXPECT_EQ(Text(game, kPopup + "RobContent/RobSurplusRobNum"), "今日剩余抢夺次数：" + std::to_string(attempts));
    EXPECT_TRUE(Visible(game, "RobEntryCanvas/OpenRob/RedTips"));
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

}  // namespace
