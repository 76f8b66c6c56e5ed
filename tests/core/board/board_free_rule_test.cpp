#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board/Board.h"
#include "support/BoardSamples.h"

using namespace board;
using namespace board::samples;

namespace {

// Deals `slots` so that tile i sits in slot i; an odd list gets a lone tile far below the others.
Board DealInOrder(std::vector<Slot> slots, int layerCount)
{
    if (slots.size() % 2 != 0) slots.push_back({1, 60, 0});
    Board board;
    EXPECT_TRUE(board.Deal(ToLayout(slots), 36, layerCount, FirstAlways()));
    return board;
}

struct FreeCase {
    const char* name;
    std::vector<Slot> slots;  // tile 0 is the one judged
    bool free;
    int layerCount = 3;
};

class BoardFreeRule : public ::testing::TestWithParam<FreeCase> {};

TEST_P(BoardFreeRule, TileZeroIsFreeOrBlocked)
{
    const FreeCase& c = GetParam();
    Board board = DealInOrder(c.slots, c.layerCount);
    board.UpdateFree();
    EXPECT_EQ(board.Card(0).CanClick, c.free);
    bool listed = std::find(board.ListCardCanClick().begin(), board.ListCardCanClick().end(), 0) !=
                  board.ListCardCanClick().end();
    EXPECT_EQ(listed, c.free);
    // The rule asked with a plain list of the layer's cells agrees with the update.
    const CardBase& tile = board.Card(0);
    bool closed = board.CheckCardInLayer(0, board.CardPerLayerIndex()[tile.CardLayer]);
    EXPECT_EQ(!board.IsCovered(0) && !closed, c.free);
}

// Tile 0 at column 5, row 4 unless stated; cells are (x, y, layer) with x and y 1-based.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardFreeRule,
    ::testing::Values(FreeCase{"alone", {{6, 5, 0}}, true},
                      FreeCase{"covered_half_a_tile_right_and_down", {{6, 5, 0}, {7, 6, 1}}, false},
                      FreeCase{"covered_half_a_tile_left_and_up", {{6, 5, 0}, {5, 4, 1}}, false},
                      FreeCase{"a_whole_tile_right_on_the_next_layer_does_not_cover", {{6, 5, 0}, {8, 5, 1}}, true},
                      FreeCase{"covered_two_layers_up", {{6, 5, 0}, {6, 5, 2}}, false},
                      FreeCase{"lower_of_a_stack_of_two", {{6, 5, 0}, {6, 5, 1}}, false},
                      FreeCase{"upper_of_a_stack_of_two", {{6, 5, 1}, {6, 5, 0}}, true},
                      FreeCase{"column_5_left_and_right_half_up", {{6, 5, 0}, {4, 5, 0}, {8, 4, 0}}, false},
                      FreeCase{"column_5_right_only", {{6, 5, 0}, {8, 5, 0}, {8, 6, 0}}, true},
                      FreeCase{"column_5_left_half_down_and_right", {{6, 5, 0}, {4, 6, 0}, {8, 5, 0}}, false},
                      FreeCase{"column_2_left_side_never_closed", {{3, 5, 0}, {1, 5, 0}, {5, 5, 0}}, true},
                      FreeCase{"column_3_closed_by_columns_1_and_5", {{4, 5, 0}, {2, 5, 0}, {6, 5, 0}}, false},
                      // Column 18's right side would reach column 0 of the next row.
                      FreeCase{"column_18_right_side_never_closed", {{19, 5, 0}, {17, 5, 0}, {1, 6, 0}}, true},
                      FreeCase{"column_17_closed_by_columns_15_and_19", {{18, 5, 0}, {16, 5, 0}, {20, 5, 0}}, false},
                      // Plain sums: column 0 overlaps column 19 of the row above.
                      FreeCase{"neighbourhood_wraps_to_the_row_above", {{1, 5, 0}, {20, 4, 1}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardCovered, AsksEveryLayerAboveAndSkipsEmptyOnes)
{
    Board board = DealInOrder({{6, 5, 0}, {6, 5, 2}}, 3);
    EXPECT_TRUE(board.IsCovered(0));
    EXPECT_TRUE(board.CheckCardInTopLayer(0, 2));
    EXPECT_FALSE(board.CheckCardInTopLayer(0, 1));  // an empty layer
    EXPECT_FALSE(board.CheckCardInTopLayer(0, 7));  // no list at all
    EXPECT_FALSE(board.IsCovered(1));
}

TEST(BoardFreeList, FollowsLayerOrderThenPlacementOrder)
{
    Board board = DealInOrder({{10, 2, 1}, {2, 2, 0}, {6, 2, 0}, {14, 2, 0}}, 2);
    board.UpdateFree();
    EXPECT_EQ(board.ListCardCanClick(), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(board.FreeFaces(), (std::vector<int>{0, 1, 1, 0}));
}

TEST(BoardReaction, TellsWinPairOrShuffle)
{
    struct Case {
        const char* name;
        std::vector<Slot> slots;
        Board::Reaction reaction;
        int pairs;
    };
    // Stacks of one pair each leave only the upper tiles free: one per face.
    std::vector<Slot> fourStacks;
    for (int stack = 0; stack < 4; ++stack) {
        fourStacks.push_back({2 + 4 * stack, 2, 0});
        fourStacks.push_back({2 + 4 * stack, 2, 1});
    }
    const Case cases[] = {
        {"empty board", {}, Board::Reaction::Empty, 0},
        {"two pairs side apart", {{2, 2, 0}, {6, 2, 0}, {10, 2, 0}, {14, 2, 0}}, Board::Reaction::HasPair, 2},
        {"four free tiles, four faces", fourStacks, Board::Reaction::NoPair, 0},
    };
    for (const Case& c : cases) {
        Board board = DealInOrder(c.slots, 2);
        EXPECT_EQ(board.UpdateFree(), c.reaction) << c.name;
        EXPECT_EQ(board.PairsAvailable(), c.pairs) << c.name;
        EXPECT_EQ(board.OnCheckLose(), c.reaction != Board::Reaction::HasPair) << c.name;
    }
}

TEST(BoardReaction, ClearingTheLastPairEmptiesTheBoard)
{
    Board board = DealInOrder({{2, 2, 0}, {6, 2, 0}}, 1);
    ASSERT_EQ(board.UpdateFree(), Board::Reaction::HasPair);
    board.Remove(0);
    board.Remove(1);
    EXPECT_EQ(board.UpdateFree(), Board::Reaction::Empty);
    EXPECT_EQ(board.TilesOnBoard(), 0);
}

}  // namespace
