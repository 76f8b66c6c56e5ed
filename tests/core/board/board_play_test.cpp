/*
 * Plays matches, undo and hints on real boards through the calls the play screen uses. A match is
 * recorded with PushMatch, its two tiles are removed, and UpdateFree then rebuilds the free list
 * that CanMatch and FindHint depend on. Undo runs the other way, popping the match and putting its
 * tiles back. Snapshots taken before each match show that undo brings back the same tiles, cells
 * and flags, though not the same list order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "core/board/Board.h"
#include "support/BoardSamples.h"

using namespace board;
using namespace board::samples;

namespace {

// Ends with UpdateFree, so tests start with free flags and a free list that fit the layout.
Board DealInOrder(const std::vector<Slot>& slots, int layerCount)
{
    Board board;
    EXPECT_TRUE(board.Deal(ToLayout(slots), 36, layerCount, FirstAlways()));
    board.UpdateFree();
    return board;
}

TEST(BoardCanMatch, NeedsTwoDifferentFreeTilesOnTheBoardWithOneFace)
{
    // Faces by pair: 0 0 | 1 1 | 2 2. Tile 3 covers tile 2.
    Board board = DealInOrder({{2, 2, 0}, {6, 2, 0}, {10, 2, 0}, {10, 2, 1}, {14, 2, 0}, {18, 2, 0}}, 2);
    struct Case {
        const char* name;
        int a, b;
        bool match;
    };
    const Case cases[] = {
        {"free pair", 0, 1, true},           {"either order", 1, 0, true},
        {"a tile with itself", 0, 0, false}, {"one of them covered", 2, 3, false},
        {"different faces", 0, 4, false},    {"unknown tile", 0, 99, false},
        {"negative id", -1, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(board.CanMatch(c.a, c.b), c.match) << c.name;
    // Tiles 4 and 5 share face 2, and no UpdateFree follows, so tile 5 still has its free flag.
    // The refusal has to come from its absence from the board.
    board.Remove(5);
    EXPECT_FALSE(board.CanMatch(4, 5)) << "after one left the board";
}

// What a board holds, independent of list order.
struct Snapshot {
    // One set per layer. PutBack appends a tile to the end of its layer list, so comparing the
    // lists in order would fail after a correct undo.
    std::vector<std::set<int>> tiles, cells;
    std::set<int> free;
    std::vector<CardBase> cards;

    explicit Snapshot(const Board& board) : free(board.ListCardCanClick().begin(), board.ListCardCanClick().end())
    {
        for (const auto& layer : board.CardPerLayer()) tiles.emplace_back(layer.begin(), layer.end());
        for (const auto& layer : board.CardPerLayerIndex()) cells.emplace_back(layer.begin(), layer.end());
        cards = board.Cards();
    }
    void ExpectEqual(const Snapshot& other) const
    {
        EXPECT_EQ(tiles, other.tiles);
        EXPECT_EQ(cells, other.cells);
        EXPECT_EQ(free, other.free);
        // Stops here on a size mismatch, because the loop below indexes both vectors with the same
        // id.
        ASSERT_EQ(cards.size(), other.cards.size());
        for (size_t id = 0; id < cards.size(); ++id) {
            EXPECT_EQ(cards[id].CanClick, other.cards[id].CanClick) << id;
            EXPECT_EQ(cards[id].Position, other.cards[id].Position) << id;
            EXPECT_EQ(cards[id].CardLayer, other.cards[id].CardLayer) << id;
        }
    }
};

// Matches the first free pair as the play screen does and answers it.
std::pair<int, int> MatchFirstPair(Board& board)
{
    const std::vector<int>& free = board.ListCardCanClick();
    // Settles on the pair whose later tile comes earliest in the list. For free faces 5 9 9 5 it
    // takes positions 1 and 2, not 0 and 3.
    for (size_t later = 0; later < free.size(); ++later)
        for (size_t earlier = 0; earlier < later; ++earlier)
            if (board.CanMatch(free[earlier], free[later])) {
                // The ids are copied out because `free` refers to the board's own list, which
                // UpdateFree rebuilds before the pair is returned.
                std::pair<int, int> pair{free[earlier], free[later]};
                board.PushMatch(pair.first, pair.second);
                board.Remove(pair.first);
                board.Remove(pair.second);
                board.UpdateFree();
                return pair;
            }
    ADD_FAILURE() << "no free pair";
    return {-1, -1};
}

// Undo as the play screen does: the first tile back, an update, the second back, an update.
void Undo(Board& board)
{
    std::optional<std::pair<int, int>> match = board.PopMatch();
    // A failed ASSERT leaves only this helper, before the empty optional is read; the calling test
    // carries on.
    ASSERT_TRUE(match);
    board.PutBack(match->first);
    board.UpdateFree();
    board.PutBack(match->second);
    board.UpdateFree();
}

TEST(BoardUndo, RestoresEveryMatchNewestFirst)
{
    Board board;
    ASSERT_TRUE(board.Deal(Pyramid144(), 36, 5, Seeded(9)));
    board.UpdateFree();
    // Gives the first half of the free tiles partners in the second half, so the first match is
    // sure to find a pair. The update after it refreshes the board before play starts.
    board.PairFaces(Seeded(10));
    board.UpdateFree();
    std::vector<Snapshot> before;
    for (int match = 0; match < 5; ++match) {
        // before[i] holds the board with i matches made, so before[0] is the full board and
        // before[4] has 136 tiles.
        before.emplace_back(board);
        MatchFirstPair(board);
        EXPECT_EQ(board.TilesOnBoard(), 144 - 2 * (match + 1));
    }
    EXPECT_EQ(board.HistoryDepth(), 5u);
    // Counts down because the newest match is undone first: the first undo must give before[4],
    // the last one before[0].
    for (int match = 4; match >= 0; --match) {
        Undo(board);
        before[match].ExpectEqual(Snapshot(board));
    }
    EXPECT_EQ(board.TilesOnBoard(), 144);
    EXPECT_FALSE(board.PopMatch());
}

TEST(BoardUndo, RemovedTilesKeepTheirFreeFlagAndRepeatsChangeNothing)
{
    Board board = DealInOrder({{2, 2, 0}, {6, 2, 0}, {10, 2, 0}, {14, 2, 0}}, 1);
    board.Remove(0);
    // Removing a tile twice must lower the count only once, from 4 to 3.
    board.Remove(0);
    EXPECT_EQ(board.TilesOnBoard(), 3);
    EXPECT_TRUE(board.Card(0).CanClick);  // still shown undarkened in the tray
    board.PutBack(1);                     // already on the board
    EXPECT_EQ(board.CardPerLayer()[0], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(board.CardPerLayerIndex()[0].size(), 3u);
    board.PutBack(0);
    // Tile 0 comes back at the end of the list, not at its old place in front.
    EXPECT_EQ(board.CardPerLayer()[0], (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(board.TilesOnBoard(), 4);
}

TEST(BoardHistory, ClearEmptiesBothLists)
{
    Board board;
    // No tiles are dealt: the history stores ids without asking whether the board has them.
    board.PushMatch(1, 2);
    board.PushMatch(3, 4);
    EXPECT_EQ(board.History().FirstListCard(), (std::vector<int>{1, 3}));
    EXPECT_EQ(board.History().SecondListCard(), (std::vector<int>{2, 4}));
    board.ClearHistory();
    EXPECT_EQ(board.HistoryDepth(), 0u);
    EXPECT_FALSE(board.PopMatch());
}

// One call of FindHint. In the cases below, `chosen` is the later tile of the pair in the free
// list and `partner` the earlier one, and the cursor ends one past `chosen`.
struct HintStep {
    int chosen, partner;  // indices into the free list; -1 for no hint
    int curShowHint;      // after the step
};

struct HintCase {
    const char* name;
    std::vector<Slot> slots;
    std::vector<int> freeFaces;  // what the layout gives, checked first
    std::vector<HintStep> steps;
};

class BoardHint : public ::testing::TestWithParam<HintCase> {};

TEST_P(BoardHint, StepsThroughTheCandidates)
{
    const HintCase& c = GetParam();
    Board board = DealInOrder(c.slots, 2);
    // The steps name positions in the free list, so they mean nothing unless the layout gives
    // these faces in this order.
    ASSERT_EQ(board.FreeFaces(), c.freeFaces);
    const std::vector<int>& free = board.ListCardCanClick();
    int curShowHint = -1;
    for (size_t step = 0; step < c.steps.size(); ++step) {
        const HintStep& expected = c.steps[step];
        // FindHint moves curShowHint itself, so each step starts where the last one ended. With
        // free faces 0 1 0 1 2 the first call answers positions 2 and 0 and leaves 3, the second
        // answers 3 and 1 and leaves 4. Position 4 has no earlier twin, so the third call wraps
        // round to 2 and 0. With no pair at all the cursor is set back to -1.
        std::optional<Board::Hint> hint = board.FindHint(curShowHint);
        if (expected.chosen < 0) {
            EXPECT_FALSE(hint) << step;
        } else {
            ASSERT_TRUE(hint) << step;
            EXPECT_EQ(hint->chosen, free[expected.chosen]) << step;
            EXPECT_EQ(hint->partner, free[expected.partner]) << step;
        }
        EXPECT_EQ(curShowHint, expected.curShowHint) << step;
    }
}

// Faces follow pairs (tiles 0 and 1 share one). Layer 0 comes first in the free list, so tiles
// 0 and 2 on layer 0 and 1, 3, 4 on layer 1 list as 0 2 1 3 4; tile 5 lies under tile 4.
INSTANTIATE_TEST_SUITE_P(
    Walks, BoardHint,
    ::testing::Values(HintCase{"faces_5_9_5_9_2",
                               {{2, 2, 0}, {2, 6, 1}, {6, 2, 0}, {6, 6, 1}, {10, 6, 1}, {10, 6, 0}},
                               {0, 1, 0, 1, 2},
                               {{2, 0, 3}, {3, 1, 4}, {2, 0, 3}}},
                      HintCase{"faces_1_1_2_2",
                               {{2, 2, 0}, {6, 2, 0}, {10, 2, 0}, {14, 2, 0}},
                               {0, 0, 1, 1},
                               {{1, 0, 2}, {3, 2, 4}, {1, 0, 2}}},
                      HintCase{"no_candidate_resets_and_shows_nothing",
                               {{2, 2, 0}, {2, 2, 1}, {6, 2, 0}, {6, 2, 1}},
                               {0, 1},
                               {{-1, -1, -1}, {-1, -1, -1}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
