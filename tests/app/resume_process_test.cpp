// A round left unfinished when the game is killed, offered again at the next start: continued on
// the same board and won, declined for a fresh start, or dropped when what was kept is damaged.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"

using nlohmann::json;
using testsupport::ChildProcess;

namespace {

constexpr const char* kOffer = "MainCanvas/Popups/ContinuePopup";

class ResumeProcessTest : public testsupport::GameProcessTest {
protected:
    // What must come back: every tile (face, layer, cell, free, on the board, and where to tap
    // it while on the board), the undo depth and the pairs left. Matched tiles wait in the tray,
    // which may still have been showing when the game was killed.
    static json Essentials(const json& board)
    {
        json tiles = board["tiles"];
        for (json& t : tiles)
            if (!t["onBoard"].get<bool>()) t.erase("x"), t.erase("y");
        return {{"level", board["level"]},
                {"mode", board["mode"]},
                {"undo", board["undo"]},
                {"pairs", board["pairs"]},
                {"tiles", tiles}};
    }
    // Starts `level` from the map and plays matches until at most half of its tiles are left,
    // with one undo on the way; answers the board as it was left.
    static json PlayHalf(ChildProcess& game, int level)
    {
        Launch(game);
        json board = Start(game, level);
        const int dealt = OnBoard(board);
        bool undone = false;
        for (int moves = 0; OnBoard(board) > dealt / 2 && moves < 200; ++moves) {
            auto pair = FreePair(board);
            if (!pair) {
                Ask(game, "wait 1");
            } else {
                EXPECT_TRUE(TapTile(game, pair->first)["ok"]);
                EXPECT_TRUE(TapTile(game, pair->second)["ok"]);
                Ask(game, "wait 1");
                if (!undone && OnBoard(board) < dealt - 4) {
                    EXPECT_TRUE(Ask(game, "press PlayGameController.OnUndoClick")["ok"]);
                    Ask(game, "wait 0.5");
                    undone = true;
                }
            }
            board = Ask(game, "board");
        }
        EXPECT_TRUE(undone);
        return board;
    }
    // Starts the game again on the same data and lets its launcher settle, where the offer to
    // continue a kept round shows.
    void StartAgain(ChildProcess& game) const
    {
        ASSERT_TRUE(game.Start(Args()));
        Launch(game);
        Ask(game, "wait 0.5");
    }
    static bool OfferShows(ChildProcess& game) { return Ask(game, std::string("find ") + kOffer)["visible"] == true; }
};

TEST_F(ResumeProcessTest, KilledHalfWayTheRoundContinuesOnTheSameBoardAndIsWon)
{
    json left;
    {
        ChildProcess game;
        ASSERT_TRUE(game.Start(Args()));
        left = PlayHalf(game, 4);
        ASSERT_TRUE(left["ok"]) << left.dump() << game.ErrorLog();
        ASSERT_GT(left["undo"].get<int>(), 0);
        game.Kill();  // no orderly shutdown
    }
    ChildProcess game;
    ASSERT_NO_FATAL_FAILURE(StartAgain(game));
    ASSERT_TRUE(OfferShows(game)) << Ask(game, "screens").dump() << game.ErrorLog();
    EXPECT_EQ(Ask(game, std::string("text ") + kOffer + "/Offer")["text"], "Continue level 4");
    json offer = Component(game, kOffer, "ContinuePopup");
    EXPECT_EQ(offer["previewTiles"], OnBoard(left)) << offer.dump();

    EXPECT_TRUE(Ask(game, "press ContinuePopup.OnContinueClick")["ok"]);
    Ask(game, "wait 1.5");
    EXPECT_TRUE(ScreenShows(game, "PlayGame"));
    EXPECT_FALSE(OfferShows(game));
    json back = Ask(game, "board");
    EXPECT_EQ(Essentials(back), Essentials(left));
    EXPECT_EQ(back["status"], "Normal");
    EXPECT_EQ(Ask(game, "text MainCanvas/PlayGame/PairsLeft")["text"],
              std::to_string(back["pairs"].get<int>()) + (back["pairs"] == 1 ? " pair" : " pairs"));

    // Undo still works on the board read back; then the round is played out and won.
    const int depth = back["undo"];
    EXPECT_TRUE(Ask(game, "press PlayGameController.OnUndoClick")["ok"]);
    Ask(game, "wait 0.5");
    EXPECT_EQ(Ask(game, "board")["undo"], depth - 1);
    json won = WinRound(game);
    EXPECT_EQ(won["status"], "Win") << won.dump();
    EXPECT_FALSE(Ask(game, "pref get ROUND_SAVE")["exists"]);
    EXPECT_EQ(Ask(game, "pref get level_stars_4")["exists"], true);
}

TEST_F(ResumeProcessTest, DailyRoundContinuesOnItsOwnDayAndIsRecordedThere)
{
    auto cellOfDay = [](const json& daily, int day) {
        for (const json& cell : daily["cells"])
            if (cell["day"] == day) return cell;
        return json();
    };
    json left;
    {
        ChildProcess game;
        ASSERT_TRUE(game.Start(Args()));
        Launch(game);
        EXPECT_TRUE(Ask(game, "press MapStageController.OnBackClick")["ok"]);
        Ask(game, "wait 0.5");
        EXPECT_TRUE(Ask(game, "press HomeController.OnDailyClick")["ok"]);
        Ask(game, "wait 0.5");
        // An earlier day of the month, not today (the 23rd).
        EXPECT_TRUE(
            Ask(game, "tap MainCanvas/DailyScreen/Calendar/Grid/Cell21")["ok"]);  // December starts on a Tuesday
        ASSERT_EQ(Component(game, "MainCanvas/DailyScreen", "DailyController")["currentDaily"], 354);
        ASSERT_TRUE(Ask(game, "press DailyController.onButtonPlayClick")["ok"]);
        Ask(game, "wait 1.2");
        for (int match = 0; match < 2; ++match) {
            auto pair = FreePair(Ask(game, "board"));
            ASSERT_TRUE(pair.has_value());
            TapTile(game, pair->first);
            TapTile(game, pair->second);
            Ask(game, "wait 1");
        }
        left = Ask(game, "board");
        ASSERT_EQ(left["mode"], "Daily") << left.dump();
        game.Kill();
    }
    ChildProcess game;
    ASSERT_NO_FATAL_FAILURE(StartAgain(game));
    ASSERT_TRUE(OfferShows(game)) << game.ErrorLog();
    EXPECT_EQ(Ask(game, std::string("text ") + kOffer + "/Offer")["text"], "Continue Daily Challenge 12/20/2026");
    EXPECT_TRUE(Ask(game, "press ContinuePopup.OnContinueClick")["ok"]);
    Ask(game, "wait 1.5");
    json back = Ask(game, "board");
    EXPECT_EQ(Essentials(back), Essentials(left));
    EXPECT_EQ(WinRound(game)["status"], "Win");
    json daily = Component(game, "MainCanvas/DailyScreen", "DailyController");
    EXPECT_TRUE(cellOfDay(daily, 20)["done"]) << daily.dump();
    EXPECT_FALSE(cellOfDay(daily, 23)["done"]);
}

TEST_F(ResumeProcessTest, DecliningGivesAFreshStartAndIsNotOfferedAgain)
{
    {
        ChildProcess game;
        ASSERT_TRUE(game.Start(Args()));
        Launch(game);
        json board = Start(game, 2);
        auto pair = FreePair(board);
        ASSERT_TRUE(pair.has_value()) << board.dump();
        TapTile(game, pair->first);
        TapTile(game, pair->second);
        Ask(game, "wait 1");
        ASSERT_TRUE(Ask(game, "pref get ROUND_SAVE")["exists"]);
        game.Kill();
    }
    {
        ChildProcess game;
        ASSERT_NO_FATAL_FAILURE(StartAgain(game));
        ASSERT_TRUE(OfferShows(game)) << game.ErrorLog();
        EXPECT_EQ(Ask(game, std::string("text ") + kOffer + "/Offer")["text"], "Continue level 2");
        EXPECT_TRUE(Ask(game, "press ContinuePopup.OnDeclineClick")["ok"]);
        Ask(game, "wait 1");
        EXPECT_FALSE(OfferShows(game));
        EXPECT_FALSE(ScreenShows(game, "PlayGame"));
        EXPECT_TRUE(ScreenShows(game, "StageScreen"));
        EXPECT_FALSE(Ask(game, "pref get ROUND_SAVE")["exists"]);
        // The level starts afresh: a full board, nothing to undo.
        json fresh = Start(game, 2);
        EXPECT_EQ(fresh["undo"], 0);
        EXPECT_EQ(OnBoard(fresh), int(fresh["tiles"].size()));
        game.Kill();
    }
    ChildProcess game;
    ASSERT_NO_FATAL_FAILURE(StartAgain(game));
    EXPECT_FALSE(OfferShows(game));
}

TEST_F(ResumeProcessTest, DamagedKeptRoundIsDroppedWithALogLineAndNotOffered)
{
    {
        ChildProcess game;
        ASSERT_TRUE(game.Start(Args()));
        EXPECT_TRUE(Ask(game, "pref set string ROUND_SAVE {\"version\":1,\"mode\":")["ok"]);
        game.Kill();
    }
    ChildProcess game;
    ASSERT_NO_FATAL_FAILURE(StartAgain(game));
    EXPECT_FALSE(OfferShows(game));
    EXPECT_TRUE(ScreenShows(game, "StageScreen"));
    EXPECT_FALSE(Ask(game, "pref get ROUND_SAVE")["exists"]);
    EXPECT_NE(game.ErrorLog().find("does not read back"), std::string::npos) << game.ErrorLog();
}

TEST_F(ResumeProcessTest, PairsLeftMatchesTheBoardCommandOnEveryBoard)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Args()));
    Launch(game);
    auto shown = [&game] { return Ask(game, "text MainCanvas/PlayGame/PairsLeft")["text"].get<std::string>(); };
    auto counted = [](const json& board) {
        int pairs = board["pairs"];
        return std::to_string(pairs) + (pairs == 1 ? " pair" : " pairs");
    };
    for (int level : {1, 2, 7, 25, 60}) {
        json board = Start(game, level);
        ASSERT_TRUE(board["ok"]) << level << game.ErrorLog();
        EXPECT_EQ(shown(), counted(board)) << "level " << level << " dealt";
        auto pair = FreePair(board);
        ASSERT_TRUE(pair.has_value()) << level;
        TapTile(game, pair->first);
        TapTile(game, pair->second);
        Ask(game, "wait 1.5");  // past an automatic shuffle the match may have called for
        json matched = Ask(game, "board");
        EXPECT_EQ(shown(), counted(matched)) << "level " << level << " after a match";
        EXPECT_TRUE(Ask(game, "press PlayGameController.OnRedoClick")["ok"]);  // nothing to redo
        EXPECT_TRUE(Ask(game, "press PlayGameController.OnUndoClick")["ok"]);
        Ask(game, "wait 0.5");
        json undone = Ask(game, "board");
        EXPECT_EQ(shown(), counted(undone)) << "level " << level << " after undo";
        // Redo makes the match again (unless a shuffle emptied the history after it).
        EXPECT_EQ(undone["redo"], matched["undo"].get<int>() > 0 ? 1 : 0) << "level " << level;
        EXPECT_TRUE(Ask(game, "press PlayGameController.OnRedoClick")["ok"]);
        Ask(game, "wait 1");
        json redone = Ask(game, "board");
        EXPECT_EQ(FacesOnBoard(redone), FacesOnBoard(matched)) << "level " << level;
        EXPECT_EQ(shown(), counted(redone)) << "level " << level << " after redo";
    }
}

}  // namespace
