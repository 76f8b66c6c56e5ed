/*
 * Tests what a shuffle does when swapping faces is not enough, and what must hold after any
 * shuffle. Towers, with a single free tile, force RunShuffle to move tiles: two remaining tiles go
 * side by side, and more are placed anew on random cells. Two shared checks then compare the layer
 * lists, the occupancy lists and the tile records with each other and look for overlaps. The
 * history has to be empty after every RunShuffle here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/board/Board.h"
#include "core/board/FreeRule.h"
#include "core/board/Shuffle.h"
#include "support/BoardSamples.h"

using namespace board;
using namespace board::samples;

namespace {

Board Deal(const Layout& layout, int layerCount, const RandomRange& random = FirstAlways())
{
    Board board;
    EXPECT_TRUE(board.Deal(layout, 36, layerCount, random));
    board.UpdateFree();
    return board;
}

// One tower of `height` tiles at one cell: only the top one is free.
Layout Tower(int height)
{
    std::vector<Slot> slots;
    // Tile ids equal layers, so tile 0 is at the bottom and tile height - 1 is the free one.
    for (int layer = 0; layer < height; ++layer) slots.push_back({8, 5, layer});
    return ToLayout(slots);
}

// Every tile on the board is in exactly one layer list, at the layer and cell its record says,
// and the occupancy lists hold exactly those cells.
void ExpectConsistent(const Board& board)
{
    // Multisets keep repeats, so a tile listed twice or a cell entered twice is not hidden.
    std::multiset<int> listed;
    ASSERT_EQ(board.CardPerLayerIndex().size(), board.CardPerLayer().size());
    for (size_t layer = 0; layer < board.CardPerLayer().size(); ++layer) {
        std::multiset<int> cells;
        for (int id : board.CardPerLayer()[layer]) {
            listed.insert(id);
            EXPECT_TRUE(board.OnBoard(id)) << id;
            EXPECT_EQ(board.Card(id).CardLayer, static_cast<int>(layer)) << id;
            cells.insert(board.Card(id).Position);
        }
        const std::vector<int>& occupied = board.CardPerLayerIndex()[layer];
        EXPECT_EQ(cells, std::multiset<int>(occupied.begin(), occupied.end())) << layer;
    }
    EXPECT_EQ(static_cast<int>(listed.size()), board.TilesOnBoard());
    // No id repeats, each listed id is on the board, and the count equals TilesOnBoard, so
    // together the checks leave no tile on the board unlisted.
    EXPECT_EQ(std::set<int>(listed.begin(), listed.end()).size(), listed.size());
}

// Tiles of one layer, taken pairwise, never share or overlap a cell.
void ExpectNoOverlapInLayers(const Board& board)
{
    for (const std::vector<int>& layer : board.CardPerLayer())
        for (size_t a = 0; a < layer.size(); ++a)
            for (size_t b = a + 1; b < layer.size(); ++b)
                EXPECT_FALSE(rule::FilterRemoves(board.Card(layer[a]).Position, board.Card(layer[b]).Position))
                    << layer[a] << " and " << layer[b];
}

TEST(BoardTwoTileLayout, TwoStackedTilesEndSideBySideFreeWithOneFace)
{
    Board board = Deal(Tower(2), 2);
    // Both tiles have the same face, but the lower one is covered, so the last pair cannot be
    // matched and faces alone cannot help.
    ASSERT_FALSE(board.Card(0).CanClick);
    board.PushMatch(0, 1);
    ShuffleOutcome outcome = RunShuffle(board, Seeded(1), 2);
    EXPECT_EQ(outcome.kind, ShuffleOutcome::Kind::TwoTiles);
    // Cells 149 and 151 are two columns apart, one tile's width, so the tiles touch without
    // overlapping.
    EXPECT_EQ(board.Card(0).Position, 149);
    EXPECT_EQ(board.Card(1).Position, 151);
    EXPECT_EQ(board.Card(0).CardLayer, 0);
    EXPECT_EQ(board.Card(1).CardLayer, 0);
    // Asked before the test runs UpdateFree, so RunShuffle itself must leave the free flags up to
    // date.
    EXPECT_TRUE(board.CanMatch(0, 1));
    EXPECT_EQ(board.CardPerLayer(), (std::vector<std::vector<int>>{{0, 1}}));
    EXPECT_EQ(board.CardPerLayerIndex(), (std::vector<std::vector<int>>{{149, 151}}));
    EXPECT_EQ(board.HistoryDepth(), 0u);
    // The next update agrees: nothing of the old stack is left to cover them.
    EXPECT_EQ(board.UpdateFree(), Board::Reaction::HasPair);
    EXPECT_EQ(board.ListCardCanClick(), (std::vector<int>{0, 1}));
}

TEST(BoardTwoTileLayout, RefusesAnyOtherTileCount)
{
    Board board = Deal(Tower(4), 4);
    EXPECT_FALSE(board.TwoTileLayout());
    // A refusal must leave the tower as it was: the top tile still on layer 3 and all four layer
    // lists in place.
    EXPECT_EQ(board.Card(3).CardLayer, 3);
    EXPECT_EQ(board.CardPerLayer().size(), 4u);
    Board empty;
    EXPECT_FALSE(empty.TwoTileLayout());
}

TEST(BoardRandomRemainCard, OneFreeTileOfSixReplacesAllOnLayerZeroApart)
{
    for (unsigned seed = 1; seed <= 10; ++seed) {
        Board board = Deal(Tower(6), 6);
        // With one free tile there are no two to pair, so the tiles themselves have to move.
        ASSERT_EQ(board.ListCardCanClick().size(), 1u);
        board.PushMatch(0, 1);
        ShuffleOutcome outcome = RunShuffle(board, Seeded(seed), 6);
        EXPECT_EQ(outcome.kind, ShuffleOutcome::Kind::Replaced) << seed;
        // Six tiles find room on the lowest layer, so the five lists above it must be gone, not
        // just empty.
        ASSERT_EQ(board.CardPerLayer().size(), 1u) << seed;
        EXPECT_EQ(board.CardPerLayer()[0].size(), 6u) << seed;
        EXPECT_EQ(board.AllCardTemplateHandler(), board.CardPerLayer()[0]) << seed;
        for (int id : board.CardPerLayer()[0]) {
            EXPECT_GE(board.Card(id).Position, 1) << seed;
            EXPECT_LE(board.Card(id).Position, 225) << seed;
        }
        EXPECT_EQ(board.HistoryDepth(), 0u) << seed;
        // A pair needs two free tiles, so fewer would leave the player stuck again.
        EXPECT_GE(board.ListCardCanClick().size(), 2u) << seed;
        ExpectConsistent(board);
        ExpectNoOverlapInLayers(board);
    }
}

TEST(BoardRandomRemainCard, MoreTilesThanCellsKeepsEveryTileInPlay)
{
    struct Case {
        int layerCount;
        bool stacks;  // whether tiles past the drawn cells go on higher layers
    };
    for (const Case& c : {Case{5, true}, Case{1, false}}) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            std::vector<Slot> flat;
            // 10 by 14 tiles make 140, and the row of 4 below brings the flat layout to 144, as
            // many as the pyramid. Each tile is two cells high, so 14 rows end at 28 and the next
            // starts at 29.
            AddBlock(flat, 1, 1, 10, 14, 0);
            AddBlock(flat, 1, 29, 4, 1, 0);
            Layout layout = c.layerCount == 1 ? ToLayout(flat) : Pyramid144();
            Board board = Deal(layout, c.layerCount, Seeded(seed));
            // Called directly, because with this many free tiles RunShuffle need not come to this
            // step.
            board.RandomRemainCard(Seeded(seed + 50), c.layerCount);
            EXPECT_EQ(board.TilesOnBoard(), 144);
            EXPECT_EQ(board.AllCardTemplateHandler().size(), 144u);
            ExpectConsistent(board);
            ExpectNoOverlapInLayers(board);
            // With five layers the tiles that find no cell go on top of others. With one layer
            // there is nowhere to stack, so all 144 have to fit on layer 0.
            EXPECT_EQ(board.CardPerLayer().size() > 1, c.stacks) << c.layerCount;
            for (size_t layer = 1; layer < board.CardPerLayer().size(); ++layer) {
                EXPECT_LT(static_cast<int>(layer), c.layerCount);
                // A tile above layer 0 must stand on exactly the same cell as a tile one layer
                // down, not just overlap one.
                const std::vector<int>& below = board.CardPerLayerIndex()[layer - 1];
                for (int id : board.CardPerLayer()[layer])
                    EXPECT_NE(std::find(below.begin(), below.end(), board.Card(id).Position), below.end())
                        << "tile " << id << " stands on nothing";
            }
            EXPECT_NE(board.UpdateFree(), Board::Reaction::Empty);
        }
    }
}

TEST(BoardShuffle, EmptiesTheUndoHistory)
{
    Board board = Deal(Pyramid144(), 5, Seeded(2));
    // The matched tiles stay on the board here, since only the history is under test.
    board.PushMatch(0, 1);
    board.PushMatch(2, 3);
    RunShuffle(board, Seeded(3), 5);
    EXPECT_EQ(board.HistoryDepth(), 0u);
    EXPECT_FALSE(board.PopMatch());
}

}  // namespace
