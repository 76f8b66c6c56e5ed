/*
 * Plays whole rounds against the real game binary, run as a child process, and checks them through
 * its JSON answers to text commands. A test launches the process with Args, sends commands through
 * Ask, and leaves starting, tapping and winning to helpers of the shared fixture. Saved progress
 * lives under dataDir, so a second process of the same test sees what the first one stored. The
 * commands depend on order: a round has to be running before WinRound, and the win pop-up has to
 * be up before its buttons are pressed. Each test ends by asking its game to quit and expecting
 * exit code 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

using nlohmann::json;
using testsupport::ChildProcess;

namespace {

class RoundProcessTest : public testsupport::GameProcessTest {};

// A data folder whose database cannot be written (here a folder stands where the file goes):
// the player is told once at start, the driver's writes answer ok:false, and the win pop-up
// says the progress was not saved.
TEST_F(RoundProcessTest, ADataFolderThatCannotBeWrittenIsSaidAndTheWinSaysItWasNotSaved)
{
    // The folder has to take the name before the launch, since the message expected below comes up
    // at start.
    std::filesystem::create_directories(dataDir / "prefs.db");
    ChildProcess game;
    ASSERT_TRUE(game.Start(Args()));
    Ask(game, "wait 0.2");
    // Kept for the end of the test, where the win pop-up must show exactly this text.
    const std::string told = Ask(game, "text BubbleCanvas/Bubble/Text")["text"];
    // No language is chosen in this test, so the English and the Chinese wording both pass.
    EXPECT_TRUE(told.find("cannot be saved") != std::string::npos || told.find("无法保存进度") != std::string::npos)
        << told;
    // A failed write is not a lost one: the answer is ok:false with an error that mentions memory,
    // and the value can still be read back while the process lives.
    json set = Ask(game, "pref set int HINT 7");
    EXPECT_FALSE(set["ok"]);
    EXPECT_NE(set["error"].get<std::string>().find("memory"), std::string::npos) << set.dump();
    EXPECT_EQ(Ask(game, "pref get HINT")["value"], 7) << "the value holds for the run";
    EXPECT_FALSE(Ask(game, "pref del HINT")["ok"]);

    Start(game, 1);
    EXPECT_EQ(WinRound(game)["status"], "Win");
    EXPECT_TRUE(Ask(game, "find NotSaved")["visible"]);
    EXPECT_EQ(Ask(game, "text NotSaved")["text"], told);
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

// Two processes run over one data folder: the first wins level 1, the second reads back what was
// stored. The inner braces end the first ChildProcess before the second starts, so the values
// checked later can only come from disk.
TEST_F(RoundProcessTest, ALevelIsWonByTappingAndItsRecordsOutliveTheProcess)
{
    {
        ChildProcess game;
        ASSERT_TRUE(game.Start(Args({"--level", "1"})));
        Ask(game, "wait 1.2");
        json board = Ask(game, "board");
        ASSERT_TRUE(board["ok"]) << board.dump() << game.ErrorLog();
        EXPECT_EQ(board["mode"], "Arcade");
        EXPECT_EQ(board["level"], 1);
        EXPECT_EQ(board["status"], "Normal");
        // A win needs at least one pair to tap, so fewer than two tiles would make the round below
        // meaningless.
        ASSERT_GE(OnBoard(board), 2);
        board = WinRound(game);
        EXPECT_EQ(board["status"], "Win");
        EXPECT_EQ(Ask(game, "pref get next_level")["value"], 2);
        // Home from the win pop-up lands back on the level map, which starts the next level.
        EXPECT_TRUE(Ask(game, "press WinPopup.onButtonHomeClick")["ok"]);
        Ask(game, "wait 1");
        json screens = Ask(game, "screens")["screens"];
        EXPECT_NE(std::find(screens.begin(), screens.end(), "StageScreen"), screens.end()) << screens.dump();
        EXPECT_TRUE(Ask(game, "find MapScrollRect")["visible"]);
        EXPECT_TRUE(Ask(game, "level 2")["ok"]);
        Ask(game, "wait 1.2");
        json next = Ask(game, "board");
        EXPECT_EQ(next["level"], 2);
        EXPECT_EQ(next["status"], "Normal");
        EXPECT_GT(OnBoard(next), 0);
        EXPECT_TRUE(Ask(game, "quit")["ok"]);
        EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
    }
    ChildProcess next;
    // Launched without --level, so that no new round is begun before the stored values are read.
    ASSERT_TRUE(next.Start(Args()));
    EXPECT_EQ(Ask(next, "pref get next_level")["value"], 2);
    EXPECT_EQ(Ask(next, "pref get num_stars")["value"], 3);
    EXPECT_EQ(Ask(next, "pref get level_stars_1")["value"], 3);
    json time = Ask(next, "pref get level_time_1");
    EXPECT_TRUE(time["exists"]) << time.dump();
    EXPECT_GT(time["value"].get<double>(), 0);
    std::string progress = Ask(next, "pref get USER_DATA")["value"];
    std::vector<std::string> groups;
    // Splits the text into what follows each '+'. For "+1-1-35+1-0-0" the first pass finds '+' at
    // 0 and 7 and takes the 6 characters between them, "1-1-35"; the second finds no further '+',
    // takes the rest, and npos ends the loop. Anything before the first '+' is dropped, and a text
    // without one gives no groups.
    for (size_t at = progress.find('+'); at != std::string::npos;) {
        size_t next = progress.find('+', at + 1);
        groups.push_back(progress.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
    }
    // One group for each of the 600 levels, level n at index n - 1. It is an ASSERT because the
    // lines below index into the vector.
    ASSERT_EQ(groups.size(), 600u);
    // The stored time is a fraction while the group holds whole seconds, cut off rather than
    // rounded: 35.8 is expected as "1-1-35".
    EXPECT_EQ(groups[0], "1-1-" + std::to_string(int(time["value"].get<double>()))) << "level 1 won with its best time";
    EXPECT_EQ(groups[1], "1-0-0") << "level 2 unlocked";
    EXPECT_EQ(groups[2], "0-0-0");
    EXPECT_TRUE(Ask(next, "quit")["ok"]);
    EXPECT_EQ(next.Wait(), 0) << next.ErrorLog();
}

// Esc or the back key over either pause (the pause button's settings pop-up, the home button's
// pause panel) resumes the round: the clock runs on from there.
TEST_F(RoundProcessTest, TheBackActionOverAPauseLetsTheClockRunAgain)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Args()));
    // Both pauses are tried in one process. The second pass starts level 1 afresh, and its clock
    // must too: carried over from the first pass it would show at least 24 and break the upper
    // bound.
    for (const char* pause : {"PlayGameController.OnPauseClick", "PlayGameController.OnPauseGameClick"}) {
        SCOPED_TRACE(pause);
        ASSERT_EQ(Start(game, 1)["status"], "Normal");
        ASSERT_TRUE(Ask(game, std::string("press ") + pause)["ok"]);
        Ask(game, "wait 0.5");
        ASSERT_EQ(Ask(game, "board")["status"], "Pause");
        EXPECT_TRUE(Ask(game, "back")["ok"]);
        // Long enough to tell a running clock from a stopped one: if the pause still held, the
        // display would stay at the few seconds played before it.
        Ask(game, "wait 12");
        EXPECT_EQ(Ask(game, "board")["status"], "Normal");
        const std::string shown = Ask(game, "text MainCanvas/PlayGame/Time")["text"];
        int minutes = -1, seconds = -1;
        // Both numbers must be read before they are used. "0 : 13" gives 0 * 60 + 13 = 13, inside
        // the accepted 12 to 19.
        ASSERT_EQ(std::sscanf(shown.c_str(), "%d : %d", &minutes, &seconds), 2) << shown;
        EXPECT_GE(minutes * 60 + seconds, 12) << shown << ": the seconds after the pause count";
        EXPECT_LT(minutes * 60 + seconds, 20) << shown;
    }
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

// Next on the win starts the next level the way the map's button does: that level becomes the
// map's selection, so winning it moves the frontier on.
TEST_F(RoundProcessTest, NextOnTheWinStartsTheNextLevelWhoseWinMovesTheFrontier)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Args()));
    ASSERT_EQ(Start(game, 1)["status"], "Normal");
    EXPECT_EQ(WinRound(game)["status"], "Win");
    EXPECT_EQ(Ask(game, "pref get next_level")["value"], 2);
    EXPECT_TRUE(Ask(game, "press WinGameController.OnNextLevel")["ok"]);
    Ask(game, "wait 1.2");
    json board = Ask(game, "board");
    EXPECT_EQ(board["level"], 2) << board.dump();
    EXPECT_EQ(board["status"], "Normal");
    EXPECT_EQ(Ask(game, "text MainCanvas/PlayGame/levelNum")["text"], "LEVEL 2");
    EXPECT_EQ(WinRound(game)["status"], "Win");
    EXPECT_EQ(Ask(game, "pref get next_level")["value"], 3) << "the map's current level is 3 now";
    EXPECT_EQ(Ask(game, "pref get level_stars_2")["value"], 3);
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

TEST_F(RoundProcessTest, UndoHintAndShuffleThroughTheirButtons)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Args()));
    json board = Start(game, 40);
    ASSERT_TRUE(board["ok"]) << board.dump() << game.ErrorLog();

    // Undo after a match puts both tiles back on their cells.
    auto pair = FreePair(board);
    // Stops here if the board offers no free pair, as the lines below dereference it.
    ASSERT_TRUE(pair);
    TapTile(game, pair->first);
    TapTile(game, pair->second);
    Ask(game, "step 2");
    json matched = Ask(game, "board");
    EXPECT_FALSE(TileNamed(matched, pair->first["name"])["onBoard"].get<bool>());
    EXPECT_FALSE(TileNamed(matched, pair->second["name"])["onBoard"].get<bool>());
    EXPECT_EQ(matched["undo"], 1);
    EXPECT_TRUE(Ask(game, "press PlayGameController.OnUndoClick")["ok"]);
    Ask(game, "wait 0.5");
    json undone = Ask(game, "board");
    for (const json& was : {pair->first, pair->second}) {
        json now = TileNamed(undone, was["name"]);
        EXPECT_TRUE(now["onBoard"].get<bool>()) << now.dump();
        EXPECT_EQ(now["cell"], was["cell"]);
        // The cell must match exactly, while the position is a fractional number and may differ by
        // up to 1.
        EXPECT_NEAR(now["x"].get<double>(), was["x"].get<double>(), 1.0);
        EXPECT_NEAR(now["y"].get<double>(), was["y"].get<double>(), 1.0);
    }
    EXPECT_EQ(undone["undo"], 0);

    // A hint spends one and frames a free pair.
    int hints = undone["hints"];
    // The count is compared with the one read just before, so the test does not depend on how many
    // hints a new player gets.
    EXPECT_TRUE(Ask(game, "press PlayGameController.OnHightLightClick")["ok"]);
    Ask(game, "step 1");
    json hinted = Ask(game, "board");
    EXPECT_EQ(hinted["hints"], hints - 1);
    EXPECT_TRUE(Ask(game, "find HightLight1")["visible"]);
    EXPECT_TRUE(Ask(game, "find HightLight2")["visible"]);

    // The shuffle keeps the faces on the board, only moving them.
    auto faces = FacesOnBoard(hinted);
    EXPECT_TRUE(Ask(game, "press PlayGameController.OnShuffleClick")["ok"]);
    Ask(game, "wait 1.5");
    json shuffled = Ask(game, "board");
    EXPECT_EQ(FacesOnBoard(shuffled), faces);
    EXPECT_EQ(shuffled["undo"], 0);
    // A shuffle must leave at least one pair that can be played.
    EXPECT_GT(shuffled["pairs"].get<int>(), 0);
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

TEST_F(RoundProcessTest, ALevelOutsideTheCampaignIsRefusedAndChangesNothing)
{
    // 0 and 601 lie just outside the range at either end; -3 checks that a negative number is
    // refused as a level too.
    for (const char* level : {"0", "601", "-3"}) {
        ChildProcess game;
        ASSERT_TRUE(game.Start(Args({"--level", level})));
        EXPECT_EQ(game.Wait(), 2) << level;
        EXPECT_NE(game.ErrorLog().find("--level must be between 1 and 600"), std::string::npos) << game.ErrorLog();
        // The refusal comes before any storage is created, so even the database file is absent.
        EXPECT_FALSE(std::filesystem::exists(dataDir / "prefs.db")) << level;
    }
    ChildProcess game;
    ASSERT_TRUE(game.Start(Args()));
    // In a running game the same limit is answered as an error, and the process goes on taking
    // commands.
    json refused = Ask(game, "level 601");
    EXPECT_FALSE(refused["ok"]);
    EXPECT_NE(refused["error"].get<std::string>().find("between 1 and 600"), std::string::npos) << refused.dump();
    EXPECT_FALSE(Ask(game, "pref get next_level")["exists"]);
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

TEST_F(RoundProcessTest, TheRatePromptComesUpAsTheRoundAfterThirdCountedWinStarts)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Args()));
    Start(game, 1);  // the first start writes the rate-prompt keys as 0
    // Set after that first start, which would otherwise put the 2 back to 0. One win then brings
    // the count to 3 without three rounds being played.
    EXPECT_TRUE(Ask(game, "pref set int LEVEL_RATING 2")["ok"]);
    EXPECT_FALSE(Ask(game, "find Rate")["visible"]);
    EXPECT_EQ(WinRound(game)["status"], "Win");
    EXPECT_EQ(Ask(game, "pref get LEVEL_RATING")["value"], 3);
    EXPECT_TRUE(Ask(game, "press WinPopup.onButtonHomeClick")["ok"]);
    Ask(game, "wait 1");
    // The first win's achievement card came up after the win's panel; the prompt waits behind it.
    EXPECT_TRUE(Ask(game, "press AchievementController.onButtonOkClick")["ok"]);
    Start(game, 2);
    EXPECT_TRUE(Ask(game, "find Rate")["visible"]);
    // Showing the prompt starts the count over, whatever the player then answers.
    EXPECT_EQ(Ask(game, "pref get LEVEL_RATING")["value"], 0);
    EXPECT_TRUE(Ask(game, "press RateGameController.DontAskAgain")["ok"]);
    Ask(game, "step 2");
    EXPECT_FALSE(Ask(game, "find Rate")["visible"]);
    EXPECT_EQ(Ask(game, "pref get RATE_DATA")["value"], 1);
    EXPECT_TRUE(Ask(game, "quit")["ok"]);
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
}

}  // namespace
