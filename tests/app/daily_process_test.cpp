#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"

using nlohmann::json;
using testsupport::ChildProcess;

namespace {

// The daily challenge in the real game binary: the calendar opened from the home screen, a
// board of the day played by tapping, the clock moved on to the next day. 1 March 2027 is a
// Monday, so day d of March lies in cell d.
class DailyProcessTest : public testsupport::GameProcessTest {
protected:
    bool Start(ChildProcess& game)
    {
        return game.Start({std::string(MAHJONG_BIN_DIR) + "/mahjong", "--headless", "--data-dir", dataDir.string(),
                           "--seed", "7", "--clock", "2027-03-10T10:00:00"});
    }
    // From the launcher to the daily screen through the home screen's daily button.
    static void OpenDaily(ChildProcess& game)
    {
        Launch(game);
        EXPECT_TRUE(Ask(game, "press MapStageController.OnBackClick")["ok"]);
        Ask(game, "wait 0.5");
        EXPECT_TRUE(Ask(game, "press HomeController.OnDailyClick")["ok"]);
        Ask(game, "wait 0.5");
    }
    static json Daily(ChildProcess& game) { return Component(game, "MainCanvas/DailyScreen", "DailyController"); }
    static json Trophies(ChildProcess& game) { return Component(game, "MainCanvas/TrophyScreen", "TrophyController"); }
    static json CellOfDay(const json& daily, int day)
    {
        for (const json& cell : daily["cells"])
            if (cell["day"] == day) return cell;
        return json();
    }
    static json Tap(ChildProcess& game, int cell)
    {
        return Ask(game, "tap MainCanvas/DailyScreen/Calendar/Grid/Cell" + std::to_string(cell));
    }
    // Plays the selected day from the play button and wins it.
    static void PlaySelectedDay(ChildProcess& game)
    {
        ASSERT_TRUE(Ask(game, "press DailyController.onButtonPlayClick")["ok"]);
        Ask(game, "wait 1.2");
        json board = Ask(game, "board");
        ASSERT_EQ(board["mode"], "Daily") << board.dump() << game.ErrorLog();
        ASSERT_GE(OnBoard(board), 2);
        EXPECT_EQ(WinRound(game)["status"], "Win");
    }
};

TEST_F(DailyProcessTest, TodaysBoardIsWonItsCellShowsSolvedAndAFutureDayIsRefused)
{
    ChildProcess game;
    ASSERT_TRUE(Start(game));
    OpenDaily(game);
    json daily = Daily(game);
    ASSERT_TRUE(daily["showing"]) << daily.dump() << game.ErrorLog();
    EXPECT_EQ(daily["currentDaily"], 69);  // 10 March
    EXPECT_EQ(daily["play"], "Play");
    EXPECT_FALSE(CellOfDay(daily, 10)["done"]);
    EXPECT_TRUE(CellOfDay(daily, 12)["block"]);

    // A day after today is refused with the toast; the selection stays on today.
    EXPECT_TRUE(Tap(game, 12)["ok"]);
    EXPECT_EQ(Ask(game, "text BubbleCanvas/Bubble/Text")["text"], "This day is not open yet");
    EXPECT_EQ(Daily(game)["currentDaily"], 69);
    // A past day is selected by its cell, and today again.
    EXPECT_TRUE(Tap(game, 3)["ok"]);
    EXPECT_EQ(Daily(game)["currentDaily"], 62);
    EXPECT_TRUE(Tap(game, 10)["ok"]);
    EXPECT_EQ(Daily(game)["currentDaily"], 69);

    PlaySelectedDay(game);
    // The daily screen is back under the win pop-up with today marked and its record stored.
    daily = Daily(game);
    EXPECT_TRUE(daily["showing"]);
    EXPECT_TRUE(CellOfDay(daily, 10)["done"]) << daily.dump();
    EXPECT_EQ(daily["play"], "Replay");
    EXPECT_EQ(daily["total"], 1);
    EXPECT_EQ(daily["thisMonth"], "1/31");
    EXPECT_TRUE(Ask(game, "find MainCanvas/DailyScreen/WinDaily")["visible"]);
    std::string calendar = Ask(game, "pref get Calendar")["value"];
    size_t at = 0;
    for (int k = 0; k < 68; ++k) at = calendar.find('*', at) + 1;
    EXPECT_EQ(calendar.substr(at, 2), "1-") << calendar.substr(at, 12);
    EXPECT_EQ(calendar.substr(at, calendar.find('*', at) - at).back(), '3') << "a quick win earns three stars";
    EXPECT_FALSE(Ask(game, "pref get next_level")["exists"]) << "a daily win leaves the campaign alone";

    // The next morning the solved day keeps its mark and the new day opens.
    EXPECT_TRUE(Ask(game, "press WinPopup.onButtonHomeClick")["ok"]);
    Ask(game, "wait 0.5");
    EXPECT_TRUE(Ask(game, "press DailyController.OnHideWinDaily")["ok"]);
    EXPECT_TRUE(Ask(game, "press DailyController.onButtonBackClick")["ok"]);
    EXPECT_TRUE(Ask(game, "clock set 2027-03-11T08:00:00")["ok"]);
    EXPECT_TRUE(Ask(game, "press HomeController.OnDailyClick")["ok"]);
    Ask(game, "step 2");
    daily = Daily(game);
    EXPECT_EQ(daily["today"], 11);
    EXPECT_EQ(daily["currentDaily"], 70);
    EXPECT_TRUE(CellOfDay(daily, 10)["done"]);
    EXPECT_FALSE(CellOfDay(daily, 11)["block"]);
    EXPECT_TRUE(CellOfDay(daily, 12)["block"]);
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

// A day's board is drawn from its date: the same layout and faces at every play of that day,
// whatever the game's generator did in between, and another board on another day. The board
// is labelled with its date.
TEST_F(DailyProcessTest, ADaysBoardIsTheSameAtEveryPlayAndIsLabelledWithItsDate)
{
    ChildProcess game;
    ASSERT_TRUE(Start(game));
    OpenDaily(game);
    // The tiles of day `day` of March as (layer, cell, face), dealt after seeding the game's
    // generator with `seed`; back on the daily screen afterwards.
    auto deal = [&](int day, int seed) {
        EXPECT_TRUE(Ask(game, "seed " + std::to_string(seed))["ok"]);
        EXPECT_TRUE(Tap(game, day)["ok"]);
        EXPECT_TRUE(Ask(game, "press DailyController.onButtonPlayClick")["ok"]);
        Ask(game, "wait 1.2");
        json board = Ask(game, "board");
        EXPECT_EQ(board["mode"], "Daily") << board.dump();
        EXPECT_EQ(Ask(game, "text MainCanvas/PlayGame/levelNum")["text"], "Daily 3/" + std::to_string(day));
        json tiles = json::array();
        for (const json& tile : board["tiles"]) tiles.push_back({tile["layer"], tile["cell"], tile["face"]});
        // Leaving the round asks first; its exit goes back to the daily screen.
        EXPECT_TRUE(Ask(game, "back")["ok"]);
        Ask(game, "wait 0.5");
        EXPECT_TRUE(Ask(game, "press ExitGamePopup.OnExitClick")["ok"]);
        Ask(game, "wait 1");
        EXPECT_TRUE(Daily(game)["showing"]);
        return tiles;
    };
    const json first = deal(3, 1);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(deal(3, 99), first) << "the same day deals the same board";
    EXPECT_NE(deal(4, 1), first) << "another day, another board";
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

TEST_F(DailyProcessTest, TheMonthsCupFollowsTheSolvedDays)
{
    ChildProcess game;
    ASSERT_TRUE(Start(game));
    // Before the main scene exists: 1 to 9 March solved, the calendar begun in February.
    std::string calendar;
    for (int day = 1; day <= 365; ++day)
        calendar += (day > 1 ? "*" : "") + std::string(day >= 60 && day <= 68 ? "1-90-2" : "0-0-0");
    EXPECT_TRUE(Ask(game, "pref set string Calendar " + calendar)["ok"]);
    EXPECT_TRUE(Ask(game, "pref set int KEY_CURRENT_YEAR 2027")["ok"]);
    EXPECT_TRUE(Ask(game, "pref set int FirstInstall 2")["ok"]);
    OpenDaily(game);
    EXPECT_EQ(Daily(game)["cup"], 1);
    EXPECT_TRUE(Ask(game, "press DailyController.onButtonTrophyClick")["ok"]);
    json trophies = Trophies(game);
    ASSERT_TRUE(trophies["showing"]) << trophies.dump();
    EXPECT_EQ(trophies["months"][2]["cup"], 1);
    EXPECT_EQ(trophies["months"][2]["total"], "9/31");
    EXPECT_TRUE(trophies["months"][1]["enabled"]);
    EXPECT_FALSE(trophies["months"][3]["enabled"]) << "April cannot be reached yet";
    EXPECT_EQ(trophies["detailInfo"], "Solved 9 out of 31\n1 until Bronze");
    EXPECT_TRUE(trophies["achievements"]) << "the achievements are reached from here";
    EXPECT_TRUE(Ask(game, "press TrophyController.onButtonDoneClick")["ok"]);
    EXPECT_TRUE(Daily(game)["showing"]);

    // The tenth day brings the bronze cup and its toast.
    PlaySelectedDay(game);
    json daily = Daily(game);
    EXPECT_EQ(daily["solvedInMonth"], 10);
    EXPECT_EQ(daily["cup"], 2);
    // The cup's toast and the first win's achievement card wait their turns behind the win's panel.
    EXPECT_FALSE(Ask(game, "find MainCanvas/DailyScreen/CupWin")["visible"]);
    EXPECT_TRUE(Ask(game, "press WinPopup.onButtonHomeClick")["ok"]);
    Ask(game, "wait 0.5");
    EXPECT_TRUE(Ask(game, "press DailyController.OnHideWinDaily")["ok"]);
    // The card came first; it lies over the top of the screens until acknowledged, then the cup shows.
    EXPECT_TRUE(Ask(game, "find AchievementPopUp")["visible"]);
    EXPECT_FALSE(Ask(game, "find MainCanvas/DailyScreen/CupWin")["visible"]);
    EXPECT_TRUE(Ask(game, "press AchievementController.onButtonOkClick")["ok"]);
    Ask(game, "step 2");
    EXPECT_TRUE(Ask(game, "find MainCanvas/DailyScreen/CupWin")["visible"]);
    EXPECT_TRUE(Ask(game, "press DailyController.onButtonTrophyClick")["ok"]);
    trophies = Trophies(game);
    EXPECT_EQ(trophies["months"][2]["cup"], 2);
    EXPECT_EQ(trophies["detailInfo"], "Solved 10 out of 31\n10 until Silver");
    // A tapped month shows its own text.
    EXPECT_TRUE(Ask(game, "tap MainCanvas/TrophyScreen/Panel/Months/Month2")["ok"]);
    EXPECT_EQ(Trophies(game)["detailMonth"], "February");
    EXPECT_EQ(Trophies(game)["detailInfo"], "Solved 0 out of 28\n10 until Bronze");
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

}  // namespace
