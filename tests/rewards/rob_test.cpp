/*
 * Checks the rob feature from its reply parser up to its popup, attempt window, record pages and
 * entry button. The first two tests call the parsing functions directly; the rest use the RobTest
 * fixture and drive the manager and its windows. A reply reaches the manager either through the
 * test server, whose default body is set before the action that requests it, or through RobReply,
 * which hands over a body without a request. Requests run on a thread pool and replies are handled
 * as frames pass, so checks come after WaitIdle, Drain or StepFrames. Most flows need StartRob and
 * then OpenPopup first, because a closed popup leaves replies in the buffer. An attempt depends on
 * order too: the result reply fixes the outcome, and the later trigger reply has to agree with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/DebugAdBehaviour.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ScrollRect.h"
#include "rewards/RedManager.h"
#include "rewards/RobFixture.h"
#include "rewards/rob/GCHandler.h"
#include "rewards/rob/RobRecords.h"
#include "support/RewardedVideos.h"
#include "ui/WindowHelp.h"

namespace {

using TR::Rob::RobManager;
using TR::Rob::RobModule;

// Builds a target that carries just an id; the other fields keep their defaults, which is enough
// for tests that look at the arrow or the request and not at the row.
RobModule Target(int robID)
{
    RobModule m;
    m.robID = robID;
    return m;
}

TEST(RobRecords, EveryRequestNamesItsReplyTypeAndRoute)
{
    struct Case {
        std::string request, reply, suffix;
    };
    // The names form a chain: a request name gives its reply type, and the reply type, not the
    // request, gives the route. CGData_Rob_Add leads to GCData_Rob_Add, and that leads to
    // /rob/add.
    const Case cases[] = {
        {"CGData_Rob", "GCData_Rob", "/rob"},
        {"CGData_Rob_Trigger", "GCData_Rob_Trigger", "/rob/trigger"},
        {"CGData_Rob_Add", "GCData_Rob_Add", "/rob/add"},
        {"CGData_Rob_Change", "GCData_Rob_Change", "/rob/change"},
        {"CGData_Rob_Record", "GCData_Rob_Record", "/rob/record"},
        {"CGData_Rob_Result", "GCData_Rob_Result", "/rob/result"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TR::Rob::ReplyType(c.request), c.reply);
        EXPECT_EQ(TR::Rob::UrlSuffix(c.reply), c.suffix);
    }
}

TEST(RobRecords, BadRepliesAreRefusedOrKeepTheDefaults)
{
    // Three kinds of refusal return null: text that is no JSON, JSON whose top level is an array,
    // and a type name the parser does not know even though its body is a valid object.
    EXPECT_EQ(TR::Rob::ParseReply("GCData_Rob", "not json"), nullptr);
    EXPECT_EQ(TR::Rob::ParseReply("GCData_Rob", "[1,2]"), nullptr);
    EXPECT_EQ(TR::Rob::ParseReply("GCData_Rob_Unknown", "{}"), nullptr);

    // Wrong types, out-of-range numbers and rows that are not objects leave the defaults.
    auto parsed = TR::Rob::ParseReply(
        "GCData_Rob", R"({"surplusRobNum":"3","todaySuccessNum":99999999999,"sumCash":true,"userID":7,)"
                      R"("robList":[1,"x",{"robID":"a","money":2.5,"state":3,"username":5},{"robID":4}]})");
    // Has to be an ASSERT, since the next line dereferences the pointer. One badly typed field
    // does not sink the reply: userID 7 is still read next to three unusable values.
    ASSERT_NE(parsed, nullptr);
    const auto& status = dynamic_cast<const TR::Rob::GCData_Rob&>(*parsed);
    EXPECT_EQ(status.surplusRobNum, 0);
    EXPECT_EQ(status.todaySuccessNum, 0);
    EXPECT_EQ(status.sumCash, 0);
    EXPECT_EQ(status.userID, 7);
    // The list has four entries, but 1 and "x" are no objects and are skipped, which leaves two.
    // The first of these loses its robID and username to wrong types and still keeps money 2.5.
    ASSERT_EQ(status.robList.size(), 2u);
    EXPECT_EQ(status.robList[0].robID, 0);
    EXPECT_EQ(status.robList[0].money, 2.5);
    EXPECT_EQ(status.robList[0].username, "");
    EXPECT_EQ(status.robList[1].robID, 4);

    auto record = TR::Rob::ParseReply(
        "GCData_Rob_Record", R"({"type":1,"record":[{"userName":"阿明","param":0.5,"createTime":1767225600000}]})");
    ASSERT_NE(record, nullptr);
    const auto& history = dynamic_cast<const TR::Rob::GCData_Rob_Record&>(*record);
    ASSERT_EQ(history.record.size(), 1u);
    // The millisecond value is far beyond the 32-bit range, so the field and the parser must carry
    // 64 bits all the way.
    EXPECT_EQ(history.record[0].createTime, 1767225600000);
}

TEST_F(RobTest, EachRequestGoesToItsRouteWithItsBody)
{
    StartRob();
    struct Case {
        const char* route;
        std::function<void(RobManager&)> send;
        std::string body;
    };
    // The result request sends no more than the userID, so the id of the chosen target has to be
    // remembered on the client. The last check of this test looks for this 11 in robUserData.
    const RobModule target{.money = 1.5, .robID = 11, .state = 3, .username = "阿明"};
    const Case cases[] = {
        {"rob/trigger", [](RobManager& m) { m.Send_CGData_Rob_Trigger(11); }, R"({"userID":7,"robID":11})"},
        {"rob/add", [](RobManager& m) { m.Send_CGData_Rob_Add(); }, R"({"userID":7})"},
        {"rob/change", [](RobManager& m) { m.Send_CGData_Rob_Change(); }, R"({"userID":7})"},
        {"rob/record", [](RobManager& m) { m.Send_CGData_Rob_Record(1); }, R"({"userID":7,"type":1})"},
        {"rob/result", [&](RobManager& m) { m.Send_CGData_Rob_Result(target); }, R"({"userID":7})"},
    };
    for (const auto& c : cases) {
        c.send(Rob());
        // The request is sent from the thread pool; without this wait the server's list could
        // still be empty when it is compared.
        engine::ThreadPool::WaitIdle();
        EXPECT_EQ(Bodies(c.route), std::vector<std::string>{c.body}) << c.route;
        const auto sent = server_->To(c.route);
        // Stops the test before front() is called on an empty vector, which would be undefined
        // behaviour.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front().headers.count("deviceudid"), 1u);
    }
    EXPECT_EQ(Rob().robUserData.robID, 11);
}

TEST_F(RobTest, TheFirstStatusWaitsForAPlayerIdAndOnlySetsTheBadge)
{
    // With the id removed, the first Drain runs the start-up code with nobody to ask for. Setting
    // the id later, without calling Init again, must be enough to release the request.
    engine::Preferences::DeleteKey("PlayerId");
    Rob().Init();
    Rob().SetUrl({server_->BaseUrl()});
    Drain();
    EXPECT_EQ(server_->Count("rob"), 0) << "no player yet";
    EXPECT_TRUE(Shown(Rob().openRob->gameObject()));
    EXPECT_FALSE(Shown(Rob().redTips));

    engine::Preferences::SetString("PlayerId", "7");
    Drain();
    EXPECT_EQ(Bodies("rob"), std::vector<std::string>{R"({"userID":7})"});
    EXPECT_EQ(Rob().surplusRobNum, 3);
    EXPECT_TRUE(Shown(Rob().redTips)) << "attempts left: the badge";
    EXPECT_FALSE(Shown(Popup().gameObject())) << "the first status fills no popup";
    EXPECT_FALSE(Rob().countDown);
    // A further round of frames shows that the start-up request is not repeated once it has been
    // answered.
    Drain();
    EXPECT_EQ(server_->Count("rob"), 1) << "sent once";
}

TEST_F(RobTest, OpeningFillsTheRowsAndTheAttemptsAndExtraTargetsFindNoRow)
{
    std::string many = R"({"surplusRobNum":2,"robList":[)";
    // Adds eight targets named p0 to p7, with a comma before each one but the first. The
    // std::string in the middle is needed because two plain character pointers cannot be added.
    for (int i = 0; i < 8; ++i)
        many += (i ? "," : "") + std::string(R"({"money":1,"state":3,"robID":)") + std::to_string(i) +
                R"(,"username":"p)" + std::to_string(i) + "\"}";
    many += "]}";
    server_->Default("rob", many);
    StartRob();
    OpenPopup();
    EXPECT_TRUE(Shown(Popup().RobContent));
    EXPECT_EQ(TextOf(Popup().RobSurplusRobNum), "今日剩余抢夺次数：2");
    // Eight targets meet five rows, so p5 to p7 are dropped. The size is asserted first because
    // the loop below indexes the rows up to 4.
    ASSERT_EQ(Popup().RobItems.size(), 5u);
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(TextOf(Popup().RobItems[k]->PlayerName), "p" + std::to_string(k));
    EXPECT_EQ(TextOf(Popup().RobItems[0]->RobMoney), "1元");
    EXPECT_EQ(TextOf(Popup().AddTimeCountDown), "加一次");
}

TEST_F(RobTest, RowsShowTheStateOfTheirTarget)
{
    struct Case {
        int state;
        bool robButton;
        std::string result;
    };
    // State 3 can still be robbed and shows the button without a result; 2 and 1 are finished, won
    // and lost. The order matters for the end of the test: state 1 comes last, so its text is what
    // the unknown state 7 must leave standing.
    const Case cases[] = {{3, true, ""}, {2, false, "抢夺成功"}, {1, false, "抢夺失败"}};
    StartRob();
    TR::Rob::RobItem& row = *Popup().RobItems[0];
    for (const auto& c : cases) {
        row.UpdateShow(RobModule{.money = 0.25, .robID = 1, .state = c.state, .username = "阿明"});
        EXPECT_EQ(row.Rob->gameObject()->activeSelf(), c.robButton) << c.state;
        EXPECT_EQ(TextOf(row.Result), c.result) << c.state;
        EXPECT_EQ(TextOf(row.RobMoney), "0.25元");
    }
    // An unknown state leaves the row as it was.
    row.UpdateShow(RobModule{.money = 0.25, .robID = 1, .state = 7, .username = "阿明"});
    EXPECT_EQ(TextOf(row.Result), "抢夺失败");
}

// A won attempt from the pick to the closed window: the outcome comes first, the arrow parks in
// the success zone, the trigger reply raises the balance and marks the row.
TEST_F(RobTest, AWonAttemptParksTheArrowRaisesTheBalanceAndMarksTheRow)
{
    StartRob();
    OpenPopup();
    // Both replies are set before the pick, as RobHandler requests the outcome at once and the
    // stop later sends the trigger.
    server_->Default("rob/result", R"({"result":true})");
    server_->Default("rob/trigger",
                     R"({"robResult":true,"surplusRobNum":2,"redMoney":1.5,"sumCash":7,)"
                     R"("todaySuccessNum":1,"robList":[{"money":1.5,"robID":11,"state":2,"username":"阿明"}]})");
    Popup().RobItems[0]->RobHandler();
    Drain();
    ASSERT_TRUE(Shown(Window().gameObject()));
    EXPECT_EQ(TextOf(Window().PlayerName), "用户7");
    EXPECT_EQ(TextOf(Window().OtherName), "阿明");
    EXPECT_TRUE(Window().isStart);

    // The outcome is already known here. StopRob picks a stopping point that fits it and sends the
    // trigger; the next frame places the arrow on that point.
    Window().StopRob();
    StepFrames(1);
    EXPECT_FALSE(Window().isStart);
    EXPECT_EQ(Window().arrow->localPosition().x, Window().stopX);
    EXPECT_GE(Window().stopX, 20);
    EXPECT_LE(Window().stopX, 249);
    // Lets the request reach the server so that its body can be read; the Drain after it then has
    // the manager handle the reply.
    engine::ThreadPool::WaitIdle();
    EXPECT_EQ(Bodies("rob/trigger"), std::vector<std::string>{R"({"userID":7,"robID":11})"});
    Drain();
    EXPECT_EQ(Rob().surplusRobNum, 2);
    EXPECT_EQ(Rob().todaySuccessNum, 1);
    // The balance is taken from sumCash, 7, and is not worked out by adding redMoney. The 1.5 of
    // redMoney appears in the result text instead.
    EXPECT_EQ(Balance(), "7元");
    EXPECT_EQ(TextOf(Popup().RobItems[0]->Result), "抢夺成功");
    EXPECT_EQ(TextOf(Popup().RobSurplusRobNum), "今日剩余抢夺次数：2");

    StepFrames(40);  // 0.5 s: the result
    EXPECT_TRUE(Shown(Window().result->gameObject()));
    EXPECT_FALSE(Shown(Window().bg));
    EXPECT_EQ(TextOf(Window().resultMoney), "<color=#F6C628>+1.5</color>");
    StepFrames(90);  // 1 s more and the close animation
    EXPECT_FALSE(Shown(Window().gameObject()));
    // Reads the object's own flag, because the closed window around it would hide the result
    // picture in any case.
    EXPECT_FALSE(Window().result->gameObject()->activeSelf());
    EXPECT_TRUE(Shown(Popup().gameObject())) << "back on the rows";
}

TEST_F(RobTest, TheArrowStopsInTheZoneOfTheOutcomeAndNeverBetween)
{
    StartRob();
    for (bool won : {true, false}) {
        // Runs 200 fixed seeds for each outcome, so a bad stopping point can be reproduced. A won
        // attempt must land in 20 to 249 and a lost one in -250 to -21, which keeps the arrow out
        // of the gap around zero.
        for (int seed = 1; seed <= 200; ++seed) {
            engine::Random::Seed(static_cast<uint64_t>(seed));
            // The outcome has to be set before StopRob, which chooses the zone by it. Show is
            // repeated for each seed because it starts the arrow again; a second stop without it
            // would be turned away.
            Rob().robResult = won;
            Window().Show("用户7", Target(11));
            Window().StopRob();
            const float x = Window().stopX;
            if (won) {
                ASSERT_TRUE(x >= 20 && x <= 249) << x;
            } else {
                ASSERT_TRUE(x >= -250 && x <= -21) << x;
            }
        }
    }
}

TEST_F(RobTest, ASecondStopAsksThePlayerToWaitAndSendsNothing)
{
    StartRob();
    Window().Show("用户7", Target(11));
    Window().StopRob();
    // The arrow is already stopped and the trigger is on its way, so this call may do no more than
    // show the toast. A second trigger would make the count below 2.
    Window().StopRob();
    engine::ThreadPool::WaitIdle();
    EXPECT_EQ(Toast(), "网络延迟请稍后");
    EXPECT_EQ(server_->Count("rob/trigger"), 1);
}

TEST_F(RobTest, ATriggerThatDisagreesWithTheOutcomeChangesNothing)
{
    StartRob();
    OpenPopup();
    Client().SetPlayerMoney(5.5f);
    // Fixes the outcome as won, and the trigger that follows says lost. Its counters 0 and 5 and
    // its sum 99 differ from the present values, so applying any of them would show up below.
    RobReply("GCData_Rob_Result", R"({"result":true})");
    RobReply("GCData_Rob_Trigger", R"({"robResult":false,"surplusRobNum":0,"sumCash":99,"todaySuccessNum":5})");
    EXPECT_EQ(Toast(), "请重试!");
    EXPECT_EQ(Rob().surplusRobNum, 3);
    EXPECT_EQ(Rob().todaySuccessNum, 0);
    EXPECT_EQ(Balance(), "5.5元");
}

// The balance a trigger reports replaces the red-packet one, 0 included, when it is one.
TEST_F(RobTest, ATriggerBalanceReplacesTheCachedOneWhenItIsOne)
{
    StartRob();
    OpenPopup();
    struct Case {
        const char* sum;
        const char* shown;
    };
    // A sum that is missing or unreadable must be told apart from a reported 0. The string "7"
    // leaves 5.5 in place although the reply itself is well formed, while 0 replaces it.
    const Case cases[] = {
        {.sum = "-3", .shown = "5.5元"},     // malformed: the reply is refused
        {.sum = "1e300", .shown = "5.5元"},  // malformed: the reply is refused
        {.sum = "\"7\"", .shown = "5.5元"},  // no balance in it
        {.sum = "0", .shown = "0元"},
    };
    for (const Case& c : cases) {
        // Puts the balance back to 5.5 for each case, so that no case passes on what the one
        // before it left.
        Client().SetPlayerMoney(5.5f);
        RobReply("GCData_Rob_Result", R"({"result":true})");
        RobReply("GCData_Rob_Trigger", std::string(R"({"robResult":true,"surplusRobNum":2,"sumCash":)") + c.sum + "}");
        EXPECT_EQ(Balance(), c.shown) << c.sum;
    }
}

// A reply naming a player id or an amount no server sends is malformed as a whole: nothing of it
// reaches the counters, the rows or the balance.
TEST_F(RobTest, ARepliesNegativeIdOrImpossibleAmountRefusesTheWholeReply)
{
    // A row that is valid by itself. If a refused reply were applied in part, the first row would
    // show the name x.
    const std::string row = R"("robList":[{"money":9,"robID":21,"state":3,"username":"x"}])";
    struct Case {
        const char* type;
        std::string body;
    };
    // Each body puts one impossible value beside usable ones such as a count of 9. Checking the
    // fields one at a time while storing them would let the good ones through, so the whole reply
    // has to be judged first.
    const Case cases[] = {
        {"GCData_Rob", R"({"userID":-1,"surplusRobNum":9,"todaySuccessNum":0,)" + row + "}"},
        {"GCData_Rob", R"({"userID":7,"sumCash":1e308,"surplusRobNum":9,)" + row + "}"},
        {"GCData_Rob", R"({"userID":7,"surplusRobNum":9,"robList":[{"money":1e308,"robID":21,"state":3}]})"},
        {"GCData_Rob", R"({"userID":7,"surplusRobNum":9,"robList":[{"money":1,"robID":-2,"state":3}]})"},
        {"GCData_Rob_Trigger", R"({"robResult":true,"surplusRobNum":9,"redMoney":-1,"sumCash":8})"},
        {"GCData_Rob_Trigger", R"({"robResult":true,"surplusRobNum":9,"redMoney":1,"sumCash":1e308})"},
        {"GCData_Rob_Change", R"({"todaySuccessNum":5,"robList":[{"money":-4,"robID":21,"state":3}]})"},
        {"GCData_Rob_Record", R"({"type":1,"totalSuccessNum":9,"record":[{"userID":-5,"param":1}]})"},
        {"GCData_Rob_Record", R"({"type":1,"totalSuccessNum":9,"record":[{"userID":5,"param":1e308}]})"},
    };
    for (const Case& c : cases) EXPECT_EQ(TR::Rob::ParseReply(c.type, c.body), nullptr) << c.body;

    StartRob();
    OpenPopup();
    Client().SetPlayerMoney(5.5f);
    // Makes the outcome agree with the robResult of the trigger cases. Otherwise they would be
    // dropped for the mismatch and the test would pass without proving that the amounts were
    // refused.
    Rob().robResult = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        RobReply(c.type, c.body);
        EXPECT_EQ(Rob().userID, 7);
        EXPECT_EQ(Rob().surplusRobNum, 3);
        EXPECT_EQ(Rob().todaySuccessNum, 0);
        EXPECT_EQ(TextOf(Popup().RobItems[0]->PlayerName), "阿明");
        EXPECT_EQ(Balance(), "5.5元");
        EXPECT_FALSE(Shown(Popup().RobRecordContent));
    }
}

TEST_F(RobTest, NoAttemptsOrTenSuccessesEndTheDay)
{
    struct Case {
        int surplus, successes;
        bool canRob, canBuy;
    };
    // Ten successes end both robbing and buying, even with 3 attempts left. With no attempts and 2
    // successes robbing stops, but another attempt can be bought. Nine successes are still under
    // the limit.
    const Case cases[] = {{3, 10, false, false}, {0, 2, false, true}, {3, 9, true, true}, {1, 0, true, true}};
    StartRob();
    OpenPopup();
    for (const auto& c : cases) {
        Rob().surplusRobNum = c.surplus;
        Rob().todaySuccessNum = c.successes;
        // The server's count grows over the whole test, so each case compares the difference made
        // by its own pick.
        const int results = server_->Count("rob/result");
        Toast().clear();
        tovrel::BubbleManager::Instance()->tipsText->text.clear();
        Popup().RobItems[0]->RobHandler();
        engine::ThreadPool::WaitIdle();
        EXPECT_EQ(server_->Count("rob/result") - results, c.canRob ? 1 : 0) << c.surplus << "/" << c.successes;
        EXPECT_EQ(Toast() == "今日抢夺次数已用尽", !c.canRob);
        // Clears the toast of the pick; otherwise its text would be taken for the answer of
        // AddTimesHandler.
        tovrel::BubbleManager::Instance()->tipsText->text.clear();
        // With no video available, AddTimesHandler cannot go on to play one, and the toast alone
        // tells whether the daily limit stopped it.
        TovrelGames::ad::DebugAdBehaviour::alwaysReady = false;
        TovrelGames::ad::DebugAdBehaviour::fillRate = 0;
        Popup().AddTimesHandler();
        EXPECT_EQ(Toast() == "今日抢夺次数已用尽", !c.canBuy);
    }
}

TEST_F(RobTest, TheCooldownCountsDownAndOnlyAReplyFreesTheButton)
{
    StartRob();
    OpenPopup();
    struct Case {
        float seconds;
        std::string label;
        bool interactable, counting;
    };
    // Minutes and seconds are cut, not rounded: 125 gives 2 times 60 plus 5, and 59.9 gives 00:59.
    // A cooldown of 1 counts as over, so the label and the button come back and nothing is
    // counted.
    const Case cases[] = {{125, "02:05", false, true}, {1, "加一次", true, false}, {59.9f, "00:59", false, true}};
    for (const auto& c : cases) {
        Rob().StartTimeCountDown(c.seconds);
        EXPECT_EQ(TextOf(Popup().AddTimeCountDown), c.label) << c.seconds;
        EXPECT_EQ(Popup().AddTime->interactable, c.interactable) << c.seconds;
        EXPECT_EQ(Rob().countDown, c.counting) << c.seconds;
    }
    EXPECT_EQ(RobManager::TimeText(-1.5f), "00:00") << "a long last frame overshoots zero";
    Rob().StartTimeCountDown(3);
    // Fractions are dropped, so 00:01 means that between one and two of the three seconds are left
    // after these 70 frames. The 200 frames after that run well past the end.
    StepFrames(70);
    EXPECT_EQ(TextOf(Popup().AddTimeCountDown), "00:01");
    StepFrames(200);
    EXPECT_FALSE(Rob().countDown);
    EXPECT_EQ(TextOf(Popup().AddTimeCountDown), "00:00");
    EXPECT_FALSE(Popup().AddTime->interactable) << "stays off until a reply";
    // A robAddADTime of 0 means there is no new wait, and this reply switches the button on again,
    // which reaching 00:00 did not do.
    RobReply("GCData_Rob_Add", R"({"result":true,"surplusRobNum":4,"robAddADTime":0})");
    EXPECT_TRUE(Popup().AddTime->interactable);
    EXPECT_EQ(Rob().surplusRobNum, 4);
    EXPECT_EQ(TextOf(Popup().RobSurplusRobNum), "今日剩余抢夺次数：4");
}

TEST_F(RobTest, VideosBuyAnAttemptAndFreshTargets)
{
    testsupport::ReadyVideos();
    server_->Default("rob/add", R"({"result":true,"surplusRobNum":4,"robAddADTime":300,"todaySuccessNum":0})");
    server_->Default("rob/change", R"({"robList":[{"money":2,"robID":21,"state":3,"username":"新人"}]})");
    StartRob();
    OpenPopup();
    Popup().AddTimesHandler();
    // The request goes out after the video has been watched, so the test steps until the reply has
    // raised the counter, with 600 as the upper limit.
    StepUntil([&] { return Rob().surplusRobNum == 4; }, 600);
    EXPECT_EQ(Bodies("rob/add"), std::vector<std::string>{R"({"userID":7})"});
    // The cooldown starts at 300 and may lose a few frames before this check, so the test allows a
    // small loss and compares the label with the live value instead of a fixed text.
    EXPECT_GT(Rob().robAddADTime, 298);
    EXPECT_EQ(TextOf(Popup().AddTimeCountDown), RobManager::TimeText(Rob().robAddADTime));
    EXPECT_FALSE(Popup().AddTime->interactable);

    Popup().ChangeHandler();
    StepUntil([&] { return TextOf(Popup().RobItems[0]->PlayerName) == "新人"; }, 600);
    EXPECT_EQ(server_->Count("rob/change"), 1);
    EXPECT_EQ(TextOf(Popup().RobItems[1]->PlayerName), "小红") << "rows without a new target keep theirs";
}

TEST_F(RobTest, WithoutAVideoTheTipsSuggestARestartAfterFiveTries)
{
    TovrelGames::ad::DebugAdBehaviour::alwaysReady = false;
    TovrelGames::ad::DebugAdBehaviour::fillRate = 0;
    StartRob();
    for (int i = 1; i <= 6; ++i) {
        Popup().ChangeHandler();
        // Tries one to four ask the player to come back later; the fifth and the sixth suggest a
        // restart.
        EXPECT_EQ(Toast(), i < 5 ? "视频还没准备好，请稍后再试" : "视频还没准备好，请尝试重启游戏") << i;
    }
    EXPECT_EQ(server_->Count("rob/change"), 0);
}

// Replies are taken only while the popup is open (or before the first status reply); the others
// wait in the buffer.
TEST_F(RobTest, AStatusReplyWhileClosedWaitsForTheNextOpening)
{
    StartRob();
    ASSERT_TRUE(Rob().firstMessage);
    RobReply("GCData_Rob", R"({"surplusRobNum":1,"todaySuccessNum":2})");
    EXPECT_EQ(Rob().surplusRobNum, 3);
    // The reply has arrived but is held back, which is why the counter above still shows 3.
    EXPECT_EQ(Rob()._messageBuffer->Count(), 1u);
    server_->Default("rob", R"({"surplusRobNum":6})");
    OpenPopup();
    // Handled in order of arrival, the waiting reply sets 1 and the opening's reply then sets 6.
    // The opposite order would end at 1.
    EXPECT_EQ(Rob().surplusRobNum, 6) << "the waiting reply first, then the opening's";
    EXPECT_EQ(Rob()._messageBuffer->Count(), 0u);
}

TEST_F(RobTest, EmptyTipAndUnreadableRepliesAreDroppedWithoutHarm)
{
    StartRob();
    OpenPopup();
    const int logged = LogCount("Error NullGCData_Rob");     // the log runs on across tests
    Rob().HandleMessage(tovrel::Message("GCData_Rob", {}));  // the transport queues none; a handler may
    for (const char* body : {"TIP: busy", "{not json", "[]"}) RobReply("GCData_Rob", body);
    EXPECT_EQ(Rob().surplusRobNum, 3);
    // Four bad replies make three log entries: the empty one, the broken JSON and the array. The
    // one beginning with TIP: is dropped without an entry.
    EXPECT_EQ(LogCount("Error NullGCData_Rob"), logged + 3) << "empty and unreadable replies are logged";
    EXPECT_EQ(LogCount("TIP: busy"), 0);
    RobReply("GCData_Unknown", "{}");
    EXPECT_TRUE(Shown(Popup().RobContent));
}

TEST_F(RobTest, SetUrlTwiceMovesTheAddressAndKeepsOneHandlerPerReply)
{
    StartRob();
    Rob().SetUrl({"http://127.0.0.1:1"});
    EXPECT_EQ(Rob().url, "http://127.0.0.1:1");
    // One handler for each of the six reply types. StartRob has registered them already, so the
    // second SetUrl must change the address without adding entries.
    EXPECT_EQ(TR::Rob::GCHandler::_messagesEventDic.size(), 6u);
    Rob().SetUrl({});
    EXPECT_EQ(Rob().url, "http://127.0.0.1:1") << "an empty list keeps the address";
}

// A reply that never comes leaves nothing waiting: the window and the popup still close.
TEST_F(RobTest, ALostTriggerReplyStillLetsThePlayerCloseEverything)
{
    server_->Default("rob/trigger", "", 503);
    StartRob();
    OpenPopup();
    // This reply opens the attempt window by itself; no row was picked in this test.
    RobReply("GCData_Rob_Result", R"({"result":false})");
    StepFrames(15);
    Window().StopRob();
    Drain();
    // Longer than an answered attempt would need before showing its result, yet the window stays
    // open because that sequence waits for the trigger reply.
    StepFrames(120);
    EXPECT_TRUE(Shown(Window().gameObject())) << "the arrow stays parked";
    EXPECT_LE(Window().stopX, -21);
    Window().Close->Click();
    StepFrames(20);
    EXPECT_FALSE(Shown(Window().gameObject()));
    Popup().CloseButton->Click();
    StepFrames(20);
    EXPECT_FALSE(Shown(Popup().gameObject()));
    EXPECT_FALSE(Rob().UpdateOpen);

    // A late trigger reply to a closed window moves the counters and shows nothing.
    RobReply("GCData_Rob_Trigger", R"({"robResult":false,"surplusRobNum":2,"redMoney":0})");
    // The popup was closed when the late reply came, so the reply is taken from the buffer on this
    // opening. It must not bring the attempt window back.
    OpenPopup();
    EXPECT_FALSE(Shown(Window().gameObject()));
}

TEST_F(RobTest, TheHistoryPageListsTheRecordsAndClosesBackToTheRows)
{
    StartRob();
    OpenPopup();
    engine::DateTime when;
    engine::DateTime::Parse("2026-03-14T09:05:00", when);
    // The text has no offset and is converted to UTC here, so the row has to convert the
    // milliseconds back to local time to print 09:05.
    const int64_t ms = when.ToUtc().UnixMillis();
    std::string body = R"({"type":1,"totalSuccessNum":3,"record":[)";
    for (int i = 0; i < 3; ++i)
        body += (i ? "," : "") + std::string(R"({"userName":"u)") + std::to_string(i) +
                R"(","param":0.5,"createTime":)" + std::to_string(ms) + "}";
    body += "]}";
    server_->Default("rob/record", body);
    Popup().RobRecordButton->Click();
    Drain();
    ASSERT_TRUE(Shown(Popup().RobRecordContent));
    EXPECT_EQ(Popup().winType, 2);
    EXPECT_EQ(TextOf(Popup().RobSuccess), "抢夺成功次数：3");
    engine::GameObject* content = Popup().shopSv->gameObject()->GetComponent<engine::ScrollRect>()->content;
    ASSERT_EQ(content->childCount(), 3u);
    // The cells are numbered from 1, so cell_1 holds record 0.
    auto* first = content->FindChild("cell_1")->GetComponent<TR::Rob::RobRecordItem>();
    EXPECT_EQ(TextOf(first->PlayerName), "u0");
    EXPECT_EQ(TextOf(first->RobMoney), "+0.5元");
    EXPECT_EQ(TextOf(first->Time), "2026年3月14日 09:05");

    // The robs suffered fill the other tab only.
    RobReply("GCData_Rob_Record", R"({"type":2,"totalSuccessNum":9})");
    // The total of 9 belongs to type 2, so the text for type 1 must still say 3.
    EXPECT_EQ(TextOf(Popup().RobSuccess), "抢夺成功次数：3");
    RobReply("GCData_Rob_Record", R"({"type":3,"totalSuccessNum":9,"record":[{"userName":"z"}]})");
    EXPECT_EQ(content->childCount(), 3u) << "another type is the server's own business";

    // An empty history clears the rows.
    RobReply("GCData_Rob_Record", R"({"type":1,"totalSuccessNum":0,"record":[]})");
    StepFrames(1);
    EXPECT_EQ(TextOf(Popup().RobSuccess), "抢夺成功次数：0");
    EXPECT_EQ(content->childCount(), 0u);

    Popup().PassiveRobRecord->Click();
    EXPECT_FALSE(Shown(Popup().RobObj));
    EXPECT_TRUE(Shown(Popup().PassiveRobRecordObj));
    // The same button works in steps: on the history page it returns to the rows and sets winType
    // back to 1, and from the rows it closes the popup.
    Popup().CloseButton->Click();
    EXPECT_FALSE(Shown(Popup().RobRecordContent));
    EXPECT_EQ(Popup().winType, 1);
    EXPECT_TRUE(Shown(Popup().gameObject())) << "the history page closes back to the rows";
}

// The second tab asks the server for the robs the player suffered and lists them; the switch
// picture marks whichever tab is showing.
TEST_F(RobTest, TheSecondTabListsTheRobsSufferedFromTheServerAndBothTabsShowTheSelection)
{
    StartRob();
    OpenPopup();
    server_->Default("rob/record", R"({"type":1,"totalSuccessNum":0,"record":[]})");
    Popup().RobRecordButton->Click();
    Drain();
    ASSERT_TRUE(Shown(Popup().RobRecordContent));
    auto switchX = [&] { return Popup().switchImage->gameObject()->localPosition().x; };
    EXPECT_EQ(switchX(), Popup().StartRob->gameObject()->localPosition().x);

    server_->Default("rob/record", R"({"type":2,"totalSuccessNum":0,"record":[)"
                                   R"({"userID":9,"userName":"阿明","param":0.75,"type":2,"createTime":0},)"
                                   R"({"userID":8,"userName":"小红","param":1,"type":2,"createTime":0}]})");
    Popup().PassiveRobRecord->Click();
    // The tab changes at the click, before its records have arrived; the Drain below brings them
    // in.
    EXPECT_TRUE(Shown(Popup().PassiveRobRecordObj));
    EXPECT_FALSE(Shown(Popup().RobObj));
    EXPECT_EQ(switchX(), Popup().PassiveRobRecord->gameObject()->localPosition().x);
    Drain();
    // The first tab has already sent a request of type 1 to this route, so the newest body is the
    // one to check.
    EXPECT_EQ(Bodies("rob/record").back(), R"({"userID":7,"type":2})");
    ASSERT_EQ(Popup().PassiveRobRecordItems.size(), 2u);
    EXPECT_EQ(TextOf(Popup().PassiveRobRecordItems[0]->PlayerName), "阿明");
    // Robs suffered carry a minus sign, while the player's own robs in the other tab carry a plus.
    EXPECT_EQ(TextOf(Popup().PassiveRobRecordItems[0]->RobMoney), "-0.75元");
    EXPECT_TRUE(Shown(Popup().PassiveRobRecordItems[1]->gameObject()));
    EXPECT_FALSE(Shown(Popup().PassiveEmpty));

    // Robbed by nobody: the note instead of rows.
    RobReply("GCData_Rob_Record", R"({"type":2,"record":[]})");
    EXPECT_TRUE(Shown(Popup().PassiveEmpty));

    Popup().StartRob->Click();
    EXPECT_TRUE(Shown(Popup().RobObj));
    EXPECT_FALSE(Shown(Popup().PassiveRobRecordObj));
    EXPECT_EQ(switchX(), Popup().StartRob->gameObject()->localPosition().x);
}

// A new attempt shows no amount while its arrow runs, whatever the last one won.
TEST_F(RobTest, EachAttemptStartsWithNoAmountShown)
{
    StartRob();
    OpenPopup();
    Rob().robResult = true;
    Window().Show("用户7", Target(11));
    WindowHelp::OpenWindow(Window().gameObject());
    Window().StopRob();
    // Stands in for a trigger reply that won 1.5, so the amount is shown without waiting for the
    // server.
    Window().StopRobHandler(1.5);
    StepFrames(40);
    ASSERT_EQ(TextOf(Window().resultMoney), "<color=#F6C628>+1.5</color>");

    WindowHelp::OpenWindow(Window().gameObject());
    // The window still holds the amount of the last attempt, and Show has to clear both the text
    // and the result picture before the arrow runs again.
    Window().Show("用户7", Target(12));
    StepFrames(5);
    EXPECT_TRUE(Window().isStart);
    EXPECT_EQ(TextOf(Window().resultMoney), "");
    EXPECT_FALSE(Window().result->gameObject()->activeSelf());
}

// A large reply reaches the log as its size and first bytes, never whole.
TEST_F(RobTest, LargeRepliesAreLoggedAsTheirSizeAndFirstBytes)
{
    StartRob();
    OpenPopup();
    // Valid JSON of 300024 bytes: 22 before the padding, 300000 of padding and 2 after it. The log
    // lines are therefore searched for "(300024 bytes)".
    const std::string big = R"({"result":true,"pad":")" + std::string(300000, 'x') + R"("})";
    RobReply("GCData_Rob_Result", big);
    Start();
    Client().IsOpenLog(true);
    Reply("look/ad/v2", big);
    const std::string size = "(" + std::to_string(big.size()) + " bytes)";
    int cut = 0;
    for (const std::string& line : engine::Log::Recent(400)) {
        EXPECT_LT(line.size(), 2000u) << line.substr(0, 80);
        if (line.find(size) != std::string::npos) ++cut;
    }
    EXPECT_EQ(cut, 2) << "the rob reply and the red-packet reply";
}

TEST_F(RobTest, ThePooledListHoldsTheVisibleRowsPlusOneAndRefillsOnScroll)
{
    struct Case {
        int count;
        size_t pool;
    };
    // Rows are 200 high and the view 700, so 3.5 rows fit; rounded up that is 4, and one more
    // makes a pool of 5. Shorter lists need no more cells than they have rows.
    const Case cases[] = {{50, 5}, {3, 3}, {0, 0}};
    StartRob();
    TR::Rob::UIScrollControl& list = *Popup().shopSv;
    engine::GameObject* content = list.gameObject()->GetComponent<engine::ScrollRect>()->content;
    std::vector<int> filled;
    for (const auto& c : cases) {
        list.OpenControl(Popup().RobRecordItem, c.count, 200, [&](int i, engine::GameObject*) { filled.push_back(i); });
        StepFrames(1);
        EXPECT_EQ(list.all_child_list.size(), c.pool) << c.count;
        EXPECT_EQ(content->childCount(), c.pool) << c.count;
        // The content is never lower than the view: 50 rows give 10000, while 3 rows would give
        // 600 and are raised to 700.
        EXPECT_FLOAT_EQ(content->size().y, std::max(c.count * 200.f, 700.f)) << c.count;
    }
    list.OpenControl(Popup().RobRecordItem, 50, 200, [&](int i, engine::GameObject*) { filled.push_back(i); });
    // Forgets the indices filled on opening, so that the comparison below sees just those caused
    // by the scroll.
    filled.clear();
    content->SetLocalPosition({0, 2050, 0});  // scrolled ten rows and a bit down
    list.gameObject()->GetComponent<engine::ScrollRect>()->onValueChanged.Invoke({0, 0});
    // 2050 divided by 200 is 10.25, so row 10 is the first one in view and the five cells are
    // refilled with 10 to 14.
    EXPECT_EQ(list.cur_index, 10);
    EXPECT_EQ(filled, (std::vector<int>{10, 11, 12, 13, 14}));
    content->SetLocalPosition({0, 1e6f, 0});
    list.gameObject()->GetComponent<engine::ScrollRect>()->onValueChanged.Invoke({0, 0});
    // The position would give row 5000. The start is held at 50 minus 5, since a later one would
    // ask for rows past the end.
    EXPECT_EQ(list.cur_index, 45) << "clamped to the last full pool";
}

TEST_F(RobTest, TheEntryButtonMovesWithThePlayScreen)
{
    StartRob();
    Rob().OpenRobPos(1);
    EXPECT_EQ(Rob().openRob->gameObject()->localPosition().y, Rob().openRobPos[1].y);
    Rob().OpenRobPos(0);
    EXPECT_EQ(Rob().openRob->gameObject()->localPosition().y, Rob().openRobPos[0].y);
    // An index outside the list must be ignored, leaving the button at place 0, where the call
    // before put it.
    Rob().OpenRobPos(5);  // no such place
    EXPECT_EQ(Rob().openRob->gameObject()->localPosition().y, Rob().openRobPos[0].y);
}

}  // namespace

namespace {

TEST_F(RobTest, TheRobSwitchOfTheConfigurationStartsTheFeature)
{
    PuzzleConfig config;
    config.serverURL = {ServerGroup{{server_->BaseUrl()}}};
    // The switch is not set in this first round, so Init must neither start the feature nor show
    // its button or send a request.
    RedManager::Instance()->Init(config);
    Drain();
    EXPECT_FALSE(Rob().initialised());
    EXPECT_FALSE(Shown(Rob().openRob->gameObject()));
    EXPECT_EQ(server_->Count("rob"), 0);

    config.isOpenRob = true;
    // Init runs a second time on the same instance, and the earlier call without the switch must
    // not keep the feature from starting now.
    RedManager::Instance()->Init(config);
    Drain();
    EXPECT_TRUE(Rob().initialised());
    EXPECT_TRUE(Shown(Rob().openRob->gameObject()));
    EXPECT_EQ(Rob().url, server_->BaseUrl());
    EXPECT_EQ(server_->Count("rob"), 1);
    EXPECT_EQ(server_->Count("login"), 0) << "the red packets stay off";
}

}  // namespace
