#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "support/GameProcess.h"

using nlohmann::json;
using testsupport::ChildProcess;

namespace {

// The daily gift and the achievements in the real game binary, headless, as a player reaches them.
class AchievementsProcessTest : public testsupport::GameProcessTest {
protected:
    bool Open(ChildProcess& game) const { return game.Start(Args()); }
    // Calls a button's handler by name, then runs two steps so that its effect shows in the next
    // query. A failed press is reported with the full answer, and the returned bool lets the
    // caller stop with ASSERT_TRUE.
    static bool Press(ChildProcess& p, const std::string& label)
    {
        json answer = Ask(p, "press " + label);
        EXPECT_TRUE(answer["ok"]) << label << ": " << answer.dump();
        Ask(p, "step 2");
        return answer["ok"].get<bool>();
    }
    static bool Showing(ChildProcess& p, const std::string& screen)
    {
        json screens = Ask(p, "screens")["screens"];
        return std::find(screens.begin(), screens.end(), screen) != screens.end();
    }
    static int Pref(ChildProcess& p, const std::string& key) { return Ask(p, "pref get " + key)["value"].get<int>(); }
    // One number per achievement, joined by dashes. In the checks below a number goes from 0 to 1
    // when the goal is reached and to 2 when the gift is taken; the first three belong to the
    // first win, hint and shuffle.
    static std::string Statuses(ChildProcess& p) { return Ask(p, "pref get USER_ACHI")["value"].get<std::string>(); }
    static bool PopUpShown(ChildProcess& p) { return Ask(p, "find AchievementPopUp")["visible"].get<bool>(); }
};

TEST_F(AchievementsProcessTest, TheDailyGiftComesOnTheHomeAndStageScreensOnceADayAndGivesTheLaddersHints)
{
    ChildProcess game;
    ASSERT_TRUE(Open(game));
    ASSERT_TRUE(Ask(game, "tap HomeCanvas/PrivacyRow/PrivacyPolicy")["ok"]);
    ASSERT_TRUE(Ask(game, "press HomeScene.PerformTransition")["ok"]);
    Ask(game, "wait 3");
    // A new player meets the map before any gift: the first one waits for a won round.
    ASSERT_TRUE(Showing(game, "StageScreen"));
    EXPECT_FALSE(Showing(game, "DailyGift"));
    ASSERT_TRUE(Ask(game, "pref set int PLAYED 1")["ok"]);  // as a won round stores it
    // Then step 0 is offered on the home screen: one hint on top of the first five.
    ASSERT_TRUE(Press(game, "MapStageController.OnBackClick"));
    ASSERT_TRUE(Showing(game, "DailyGift")) << game.ErrorLog();
    EXPECT_EQ(Ask(game, "text MainCanvas/DailyGift/Panel/Day5/HintPerDay")["text"], "+5");
    ASSERT_TRUE(Press(game, "DailyGiftController.OnOkClick"));
    EXPECT_FALSE(Showing(game, "DailyGift"));
    EXPECT_TRUE(Showing(game, "HomeScreen"));
    EXPECT_EQ(Pref(game, "HINT"), 6);
    EXPECT_EQ(Pref(game, "DAILY_GIFT"), 1);

    // The same day: the map and the home screen offer nothing.
    ASSERT_TRUE(Press(game, "HomeController.OnPlayClick"));
    EXPECT_TRUE(Showing(game, "StageScreen"));
    EXPECT_FALSE(Showing(game, "DailyGift"));
    ASSERT_TRUE(Press(game, "MapStageController.OnBackClick"));
    EXPECT_TRUE(Showing(game, "HomeScreen"));
    EXPECT_FALSE(Showing(game, "DailyGift"));

    // The next day the stage screen offers step 1 (one hint).
    ASSERT_TRUE(Ask(game, "clock set 2026-12-24T10:01:00")["ok"]);
    ASSERT_TRUE(Press(game, "HomeController.OnPlayClick"));
    ASSERT_TRUE(Showing(game, "DailyGift")) << "the stage screen offers it";
    ASSERT_TRUE(Press(game, "DailyGiftController.OnOkClick"));
    EXPECT_EQ(Pref(game, "HINT"), 7);

    // A day later, back from the map: the home screen offers step 2 (two hints).
    ASSERT_TRUE(Ask(game, "clock set 2026-12-25T11:00:00")["ok"]);
    ASSERT_TRUE(Press(game, "MapStageController.OnBackClick"));
    ASSERT_TRUE(Showing(game, "DailyGift")) << "the home screen offers it";
    ASSERT_TRUE(Press(game, "DailyGiftController.OnOkClick"));
    EXPECT_EQ(Pref(game, "HINT"), 9);
    EXPECT_EQ(Pref(game, "DAILY_GIFT"), 3);
    EXPECT_TRUE(Showing(game, "HomeScreen"));
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

TEST_F(AchievementsProcessTest, TheFirstHintShuffleAndWinReachTheirGoalsAndTheirGiftsAddHints)
{
    ChildProcess game;
    ASSERT_TRUE(Open(game));
    ASSERT_TRUE(Ask(game, "level 1")["ok"]);
    Ask(game, "wait 1.2");
    ASSERT_TRUE(Ask(game, "board")["ok"]) << game.ErrorLog();
    EXPECT_FALSE(PopUpShown(game));

    ASSERT_TRUE(Press(game, "PlayGameController.OnHightLightClick"));
    EXPECT_TRUE(PopUpShown(game));
    EXPECT_EQ(Ask(game, "text MainCanvas/AchievementPopUp/Text")["text"], "First Hint");
    EXPECT_EQ(Statuses(game).substr(0, 6), "0-1-0-");
    ASSERT_TRUE(Press(game, "AchievementController.onButtonOkClick"));
    EXPECT_FALSE(PopUpShown(game));

    ASSERT_TRUE(Press(game, "PlayGameController.OnShuffleClick"));
    Ask(game, "wait 1.5");
    EXPECT_TRUE(PopUpShown(game));
    EXPECT_EQ(Statuses(game).substr(0, 6), "0-1-1-");
    ASSERT_TRUE(Press(game, "AchievementController.onButtonOkClick"));
    // A second hint reaches nothing new.
    ASSERT_TRUE(Press(game, "PlayGameController.OnHightLightClick"));
    EXPECT_FALSE(PopUpShown(game));

    EXPECT_EQ(WinRound(game)["status"], "Win");
    // The card waits its turn behind the win's panel.
    EXPECT_FALSE(PopUpShown(game));
    EXPECT_EQ(Statuses(game).substr(0, 6), "1-1-1-");
    ASSERT_TRUE(Press(game, "WinPopup.onButtonHomeClick"));
    Ask(game, "wait 1");
    EXPECT_TRUE(PopUpShown(game));
    EXPECT_FALSE(Showing(game, "DailyGift")) << "the first gift waits behind the card";
    ASSERT_TRUE(Press(game, "AchievementController.onButtonOkClick"));
    // The first won round brings the first daily gift, offered on the home screen.
    EXPECT_FALSE(Showing(game, "DailyGift"));
    ASSERT_TRUE(Press(game, "MapStageController.OnBackClick"));
    ASSERT_TRUE(Showing(game, "DailyGift"));
    ASSERT_TRUE(Press(game, "DailyGiftController.OnOkClick"));

    // The achievements, through the home screen's trophies: three gifts wait.
    ASSERT_TRUE(Press(game, "HomeController.OnTrophyClick"));
    ASSERT_TRUE(Showing(game, "TrophyScreen"));
    ASSERT_TRUE(Press(game, "TrophyController.onButtonAchievementsClick"));
    EXPECT_FALSE(Showing(game, "TrophyScreen"));
    ASSERT_TRUE(Showing(game, "AchievementsScreen"));
    EXPECT_EQ(Ask(game, "text MainCanvas/AchievementsScreen/Panel/Done/TotalDone")["text"], "3/43");
    EXPECT_TRUE(Ask(game, "find MainCanvas/AchievementsScreen/Panel/GetAll")["visible"]);
    int hints = Pref(game, "HINT");
    ASSERT_TRUE(Press(game, "AchievementTemplateController.OnThisGiftClick"));
    EXPECT_EQ(Pref(game, "HINT"), hints + 1);
    EXPECT_EQ(Statuses(game).substr(0, 6), "2-1-1-");
    ASSERT_TRUE(Press(game, "AchievementController.OnGetAllClick"));
    EXPECT_EQ(Pref(game, "HINT"), hints + 3);
    EXPECT_EQ(Statuses(game).substr(0, 6), "2-2-2-");
    EXPECT_FALSE(Ask(game, "find MainCanvas/AchievementsScreen/Panel/GetAll")["visible"]);
    ASSERT_TRUE(Ask(game, "screenshot " + (dataDir / "achievements.png").string())["ok"]);
    ASSERT_TRUE(Press(game, "AchievementController.OnBackClick"));
    EXPECT_FALSE(Showing(game, "AchievementsScreen"));
    EXPECT_TRUE(Showing(game, "HomeScreen"));
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();

    // Taken gifts stay taken in the next run.
    ChildProcess next;
    ASSERT_TRUE(Open(next));
    EXPECT_EQ(Statuses(next).substr(0, 6), "2-2-2-");
    EXPECT_TRUE(Ask(next, "quit")["ok"]);
    EXPECT_EQ(next.Wait(), 0) << next.ErrorLog();
}

}  // namespace
