#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "support/ChildProcess.h"

using nlohmann::json;
using testsupport::ChildProcess;

namespace {

// The daily gift and the achievements in the real game binary, headless, as a player reaches them.
class AchievementsProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataDir =
            std::filesystem::temp_directory_path() / ("mahjong_achi_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    bool Launch(ChildProcess& game) const
    {
        return game.Start({std::string(MAHJONG_BIN_DIR) + "/mahjong", "--headless", "--data-dir", dataDir.string(),
                           "--seed", "7", "--clock", "2026-12-23T10:00:00"});
    }
    static json Ask(ChildProcess& p, const std::string& line)
    {
        json j = json::parse(p.Ask(line), nullptr, false);
        if (j.is_discarded()) return json{{"ok", false}, {"error", "no answer to '" + line + "'"}};
        return j;
    }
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
    static std::string Statuses(ChildProcess& p) { return Ask(p, "pref get USER_ACHI")["value"].get<std::string>(); }
    static bool PopUpShown(ChildProcess& p) { return Ask(p, "find AchievementPopUp")["visible"].get<bool>(); }

    static std::optional<std::pair<json, json>> FreePair(const json& board)
    {
        std::map<int, json> seen;
        for (const json& t : board["tiles"]) {
            if (!t["onBoard"].get<bool>() || !t["free"].get<bool>()) continue;
            int face = t["face"];
            if (seen.count(face)) return std::make_pair(seen[face], t);
            seen[face] = t;
        }
        return std::nullopt;
    }
    static int OnBoard(const json& board)
    {
        return int(std::count_if(board["tiles"].begin(), board["tiles"].end(),
                                 [](const json& t) { return t["onBoard"].get<bool>(); }));
    }
    static void Tap(ChildProcess& p, const json& tile)
    {
        EXPECT_TRUE(Ask(p, "tapxy " + std::to_string(tile["x"].get<double>()) + " " +
                               std::to_string(tile["y"].get<double>()))["ok"]);
    }
    // Clears the board by tapping free pairs, then waits out the win.
    static json WinRound(ChildProcess& p)
    {
        json board = Ask(p, "board");
        for (int moves = 0; OnBoard(board) > 0 && moves < 400; ++moves) {
            if (auto pair = FreePair(board)) {
                Tap(p, pair->first);
                Tap(p, pair->second);
                Ask(p, "step 2");
            } else {
                Ask(p, "wait 1");  // the automatic shuffle is under way
            }
            board = Ask(p, "board");
        }
        EXPECT_EQ(OnBoard(board), 0) << board.dump();
        Ask(p, "wait 2");
        return Ask(p, "board");
    }

    std::filesystem::path dataDir;
};

TEST_F(AchievementsProcessTest, TheDailyGiftComesOnTheHomeAndStageScreensOnceADayAndGivesTheLaddersHints)
{
    ChildProcess game;
    ASSERT_TRUE(Launch(game));
    ASSERT_TRUE(Ask(game, "tap HomeCanvas/PrivacyRow/PrivacyPolicy")["ok"]);
    ASSERT_TRUE(Ask(game, "press HomeScene.PerformTransition")["ok"]);
    Ask(game, "wait 3");
    // A fresh install is offered step 0 over the level map: one hint on top of the first five.
    ASSERT_TRUE(Showing(game, "StageScreen"));
    ASSERT_TRUE(Showing(game, "DailyGift")) << game.ErrorLog();
    EXPECT_EQ(Ask(game, "text MainCanvas/DailyGift/Panel/Day5/HintPerDay")["text"], "+5");
    ASSERT_TRUE(Press(game, "DailyGiftController.OnOkClick"));
    EXPECT_FALSE(Showing(game, "DailyGift"));
    EXPECT_TRUE(Showing(game, "StageScreen")) << "a claim over the map stays on the map";
    EXPECT_FALSE(Showing(game, "HomeScreen"));
    EXPECT_EQ(Pref(game, "HINT"), 6);
    EXPECT_EQ(Pref(game, "DAILY_GIFT"), 1);

    // The same day: the home screen offers nothing.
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
    ASSERT_TRUE(Launch(game));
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
    EXPECT_TRUE(PopUpShown(game));
    EXPECT_EQ(Statuses(game).substr(0, 6), "1-1-1-");
    ASSERT_TRUE(Press(game, "WinPopup.onButtonHomeClick"));
    Ask(game, "wait 1");
    ASSERT_TRUE(Press(game, "AchievementController.onButtonOkClick"));
    // The start-up offer of the daily gift stepped aside for the round and comes back on the home screen.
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
    ASSERT_TRUE(Launch(next));
    EXPECT_EQ(Statuses(next).substr(0, 6), "2-2-2-");
    EXPECT_TRUE(Ask(next, "quit")["ok"]);
    EXPECT_EQ(next.Wait(), 0) << next.ErrorLog();
}

}  // namespace
