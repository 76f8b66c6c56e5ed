/*
 * Exercises how faces are dealt again to tiles that stay where they are. Boards of two-tile stacks
 * give a known free list and a repeatable face order, so the exact assignment can be checked,
 * while seeded pyramids check the general rules. UpdateFree has to run before PairFaces, which
 * works from the current free list. The last test goes through RunShuffle, which also empties the
 * history.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/board/Board.h"
#include "core/board/Shuffle.h"
#include "support/BoardSamples.h"

using namespace board;
using namespace board::samples;

namespace {

// `count` stacks of one pair each, apart in a row: tile 2k below, 2k + 1 on top and free.
Board Stacks(int count, const RandomRange& random = FirstAlways())
{
    std::vector<Slot> slots;
    for (int stack = 0; stack < count; ++stack) {
        // Four stacks go in a row, four columns and four rows apart, so no stack touches another.
        // Stack 4 starts the second row at (2, 6).
        slots.push_back({2 + 4 * (stack % 4), 2 + 4 * (stack / 4), 0});
        slots.push_back({2 + 4 * (stack % 4), 2 + 4 * (stack / 4), 1});
    }
    Board board;
    EXPECT_TRUE(board.Deal(ToLayout(slots), 36, 2, random));
    return board;
}

std::vector<int> SortedFaces(const Board& board)
{
    // Collected from the layer lists, so only listed tiles count. Sorting makes two boards
    // comparable when the same faces sit on different tiles.
    std::vector<int> faces;
    for (const std::vector<int>& layer : board.CardPerLayer())
        for (int id : layer) faces.push_back(board.Card(id).CardIndex);
    std::sort(faces.begin(), faces.end());
    return faces;
}

TEST(BoardPairFaces, FiveFreeTilesPairFirstHalfWithSecondAndTheOddOneDrawsFromTheRest)
{
    Board board = Stacks(5);
    board.UpdateFree();
    ASSERT_EQ(board.ListCardCanClick(), (std::vector<int>{1, 3, 5, 7, 9}));
    // Pool layer by layer: 0 1 2 3 4 | 0 1 2 3 4. Free tiles 0 and 2 take the first face and its
    // twin, free tiles 1 and 3 the next; everything else, layer by layer, draws from what is left.
    std::vector<int> assigned = board.PairFaces(FirstAlways());
    EXPECT_EQ(assigned, (std::vector<int>{1, 5, 3, 7, 0, 2, 4, 6, 8, 9}));
    std::vector<int> faces;
    for (int id = 0; id < 10; ++id) faces.push_back(board.Card(id).CardIndex);
    EXPECT_EQ(faces, (std::vector<int>{2, 0, 3, 1, 4, 0, 2, 1, 3, 4}));
}

TEST(BoardPairFaces, KeepsTheFacesOnTheBoardAndPairsTheFreeTilesForAnySeed)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Board board;
        ASSERT_TRUE(board.Deal(Pyramid144(), 36, 5, Seeded(seed)));
        std::vector<int> before = SortedFaces(board);
        board.UpdateFree();
        std::vector<int> free = board.ListCardCanClick();
        std::vector<int> assigned = board.PairFaces(Seeded(seed + 100));
        EXPECT_EQ(SortedFaces(board), before) << seed;
        EXPECT_EQ(assigned.size(), 144u) << seed;
        // Rounds down, so with an odd number of free tiles the last one has no promised partner.
        size_t half = free.size() / 2;
        for (size_t i = 0; i < half; ++i)
            EXPECT_EQ(board.Card(free[i]).CardIndex, board.Card(free[i + half]).CardIndex) << seed << " " << i;
    }
}

TEST(BoardShufflePass, FourFreeTilesWithoutAPairArePairedInOnePass)
{
    Board board = Stacks(4);
    // The four top tiles carry faces 0 to 3, one each, so there is no move until faces are
    // swapped.
    ASSERT_EQ(board.UpdateFree(), Board::Reaction::NoPair);
    board.PushMatch(0, 1);
    ShuffleOutcome outcome = RunShuffle(board, Seeded(5), 2);
    EXPECT_EQ(outcome.kind, ShuffleOutcome::Kind::Passes);
    EXPECT_EQ(outcome.passes, 1);
    EXPECT_TRUE(outcome.hasPair);
    EXPECT_EQ(board.HistoryDepth(), 0u);
    const std::vector<int>& free = board.ListCardCanClick();
    ASSERT_EQ(free.size(), 4u);
    EXPECT_EQ(board.Card(free[0]).CardIndex, board.Card(free[2]).CardIndex);
    EXPECT_EQ(board.Card(free[1]).CardIndex, board.Card(free[3]).CardIndex);
}

}  // namespace
