/*
 * Checks that a board can be saved and read back, and that undone matches can be played again. One
 * helper builds a played pyramid from fixed seeds, so every call gives the same board with one
 * match in the history and one waiting for redo. Restore must either rebuild that board exactly or
 * refuse a damaged state and change nothing. MatchHistory is also driven alone, to pin down how
 * undo, redo and new matches affect each other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/board/Board.h"
#include "core/board/MatchHistory.h"
#include "support/BoardSamples.h"

using namespace board;
using namespace board::samples;

namespace {

// Layers run from 0 to 4 and faces from 0 to 35, so the constants themselves are the first values
// out of range, as the damage cases use them.
constexpr int kLayers = 5, kFaces = 36;

// The pyramid dealt and paired, with two pairs matched and the second one undone.
Board PlayedPyramid()
{
    Board board;
    EXPECT_TRUE(board.Deal(Pyramid144(), kFaces, kLayers, Seeded(3)));
    board.UpdateFree();
    board.PairFaces(Seeded(4));
    for (int match = 0; match < 2; ++match) {
        // Needed on each round, since the removals of the round before may have uncovered tiles or
        // opened their sides.
        board.UpdateFree();
        auto hint = [&board] {
            // FindHint changes its argument, so it needs a variable. A fresh -1 makes each search
            // start from the beginning.
            int cur = -1;
            return board.FindHint(cur);
        }();
        // EXPECT and not ASSERT, because gtest's ASSERT macros return nothing and this function
        // has to return a board.
        EXPECT_TRUE(hint.has_value());
        board.PushMatch(hint->partner, hint->chosen);
        board.Remove(hint->partner);
        board.Remove(hint->chosen);
    }
    // Popping moves the match from the history to the redo list. The tiles stay off the board
    // until PutBack is called for each.
    auto undone = board.PopMatch();
    board.PutBack(undone->first);
    board.PutBack(undone->second);
    board.UpdateFree();
    return board;
}

}  // namespace

TEST(BoardRestore, StateReadBackGivesTheSameBoard)
{
    Board played = PlayedPyramid();
    Board restored;
    std::string why;
    ASSERT_TRUE(restored.Restore(played.State(), kLayers, kFaces, &why)) << why;
    restored.UpdateFree();
    EXPECT_EQ(restored.State(), played.State());
    // Compared in order. The free list follows the order within the layers, so Restore has to keep
    // that order as well as the tiles.
    EXPECT_EQ(restored.ListCardCanClick(), played.ListCardCanClick());
    EXPECT_EQ(restored.CardPerLayerIndex(), played.CardPerLayerIndex());
    EXPECT_EQ(restored.TilesOnBoard(), played.TilesOnBoard());
    EXPECT_EQ(restored.HistoryDepth(), 1u);
    EXPECT_EQ(restored.RedoDepth(), 1u);
    // Undo still works on the board read back, and brings back the tiles of the first match.
    auto match = restored.PopMatch();
    ASSERT_TRUE(match.has_value());
    // The second match was undone, so the first is the only one left in the history and front() is
    // what PopMatch must return.
    EXPECT_EQ(*match, played.State().matches.front());
}

// A named change made to an otherwise good state, so that the refusal can be put down to it.
struct DamageCase {
    const char* name;
    std::function<void(BoardState&)> damage;
};

class BoardRestoreRefuses : public ::testing::TestWithParam<DamageCase> {};

TEST_P(BoardRestoreRefuses, DamagedStateLeavesTheBoardAsItWas)
{
    Board played = PlayedPyramid();
    BoardState state = played.State();
    GetParam().damage(state);
    // A board with tiles, a history and a redo entry of its own, so a Restore that changed
    // something before refusing would show in the last comparison.
    Board board = PlayedPyramid();
    const BoardState before = board.State();
    std::string why;
    EXPECT_FALSE(board.Restore(state, kLayers, kFaces, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(board.State(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardRestoreRefuses,
    ::testing::Values(
        DamageCase{"face_beyond_the_tile_set", [](BoardState& s) { s.tiles[5].face = kFaces; }},
        DamageCase{"negative_face", [](BoardState& s) { s.tiles[5].face = -1; }},
        DamageCase{"layer_beyond_the_containers", [](BoardState& s) { s.tiles[5].layer = kLayers; }},
        DamageCase{"cell_off_the_grid", [](BoardState& s) { s.tiles[5].cell = -3; }},
        DamageCase{"two_tiles_in_one_cell",
                   [](BoardState& s) {
                       // Two tiles from the same layer list, so both records keep their layer and
                       // the only clash is the shared cell.
                       int a = s.cardPerLayer[0][0], b = s.cardPerLayer[0][1];
                       s.tiles[b].cell = s.tiles[a].cell;
                   }},
        DamageCase{"tile_listed_on_the_wrong_layer",
                   [](BoardState& s) { s.cardPerLayer[1].push_back(s.cardPerLayer[0].back()); }},
        DamageCase{"tile_on_the_board_on_no_list", [](BoardState& s) { s.cardPerLayer[0].pop_back(); }},
        DamageCase{"unknown_tile_in_a_list", [](BoardState& s) { s.cardPerLayer[0].push_back(1000); }},
        DamageCase{"more_lists_than_layers", [](BoardState& s) { s.cardPerLayer.resize(kLayers + 1); }},
        DamageCase{"match_of_two_faces",
                   [](BoardState& s) {
                       // The remainder keeps the new face in range, for example 35 becomes 0, so
                       // the state is refused for the mismatch and not for an unknown face.
                       auto& [a, b] = s.matches.front();
                       s.tiles[b].face = (s.tiles[a].face + 1) % kFaces;
                   }},
        DamageCase{"matched_tile_still_on_the_board",
                   [](BoardState& s) {
                       s.matches.push_back({s.cardPerLayer[0][0], s.cardPerLayer[0][1]});
                   }},
        DamageCase{"undone_tile_off_the_board", [](BoardState& s) { s.undone.push_back(s.matches.front()); }},
        DamageCase{"tile_on_the_board_not_placed", [](BoardState& s) { std::erase(s.placed, s.cardPerLayer[0][0]); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Redo against the history: what a player expects from undo, redo and a new match.
TEST(MatchHistoryRedo, UndoRedoAndNewMatch)
{
    // One action and what the history must hold after it; `a` and `b` are used by "match" alone.
    struct Step {
        const char* action;  // "match a b", "undo", "redo"
        int a = 0, b = 0;
        std::vector<int> firsts;  // FirstListCard afterwards
        size_t redo;              // matches left to redo
    };
    // Redo takes the latest undo first: after 4-5 and then 2-3 are undone, 2-3 returns before 4-5.
    // Matching 6-7 while 4-5 waits drops 4-5 for good, and a redo with nothing waiting changes
    // nothing.
    const std::vector<Step> steps = {
        {"match", 0, 1, {0}, 0},      {"match", 2, 3, {0, 2}, 0},    {"match", 4, 5, {0, 2, 4}, 0},
        {"undo", 0, 0, {0, 2}, 1},    {"undo", 0, 0, {0}, 2},        {"redo", 0, 0, {0, 2}, 1},
        {"undo", 0, 0, {0}, 2},       {"redo", 0, 0, {0, 2}, 1},     {"redo", 0, 0, {0, 2, 4}, 0},
        {"redo", 0, 0, {0, 2, 4}, 0},                                 // nothing left to redo
        {"undo", 0, 0, {0, 2}, 1},    {"match", 6, 7, {0, 2, 6}, 0},  // a new match ends the redo
        {"redo", 0, 0, {0, 2, 6}, 0},
    };
    MatchHistory history;
    for (const Step& step : steps) {
        // Made a std::string so that the comparisons below look at the text and not at pointers.
        std::string action = step.action;
        if (action == "match") history.Push(step.a, step.b);
        if (action == "undo") history.Pop();
        if (action == "redo") history.Redo();
        EXPECT_EQ(history.FirstListCard(), step.firsts) << "after " << action << " " << step.a;
        EXPECT_EQ(history.RedoDepth(), step.redo) << "after " << action << " " << step.a;
    }
    history.Clear();
    EXPECT_EQ(history.Depth(), 0u);
    EXPECT_EQ(history.RedoDepth(), 0u);
}

TEST(BoardRedo, ReplaysTheUndoneMatchAndDropsOneThatNoLongerFits)
{
    Board board = PlayedPyramid();
    const auto undone = board.State().undone.back();
    auto redone = board.RedoMatch();
    ASSERT_TRUE(redone.has_value());
    EXPECT_EQ(*redone, undone);
    EXPECT_EQ(board.HistoryDepth(), 2u);

    // A redo whose tiles can no longer be matched is dropped, not forced.
    Board stale = PlayedPyramid();
    // With one of its tiles gone the undone pair cannot be matched. RedoMatch must answer nothing
    // and also take the entry off the redo list.
    stale.Remove(stale.State().undone.back().first);
    EXPECT_FALSE(stale.RedoMatch().has_value());
    EXPECT_EQ(stale.RedoDepth(), 0u);
}
