/*
 * Pins down how a layout becomes a board: which layouts are accepted, which tile lands in which
 * slot, and how faces are spread over the tiles. Deal takes the slots in layout order and draws a
 * tile for each from a pool through the random source passed in, so a test controls the result by
 * choosing that source. The free list and the pairing of faces are separate steps that come after
 * it. The last test fixes the number sequence that seeded deals rest on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "core/board/Board.h"
#include "support/BoardSamples.h"

using namespace board;
using namespace board::samples;

namespace {

TEST(BoardTileName, PairsAreNamedByTheirIndexWithTheSecondSuffixed)
{
    struct Case {
        int id;
        std::string name;
    };
    // Tiles 2n and 2n + 1 form pair n. Tile 21 is the second of pair 10, hence "10aa".
    for (const Case& c : {Case{0, "0"}, Case{1, "0aa"}, Case{6, "3"}, Case{7, "3aa"}, Case{21, "10aa"}})
        EXPECT_EQ(TileName(c.id), c.name) << c.id;
}

TEST(BoardDeal, TwoSlotLayoutGivesOnePairOfFaceZeroThatKeepsItThroughPairing)
{
    Board board;
    ASSERT_TRUE(board.Deal(ToLayout({{1, 1, 0}, {5, 1, 0}}), 36, 1, Seeded(3)));
    ASSERT_EQ(board.TileCount(), 2);
    EXPECT_EQ(board.TilesOnBoard(), 2);
    EXPECT_EQ(board.AllCardTemplateHandler().size(), 2u);
    board.RebuildOccupancy();
    // The free list is built from the occupancy, so this call comes after the rebuild and before
    // the pairing.
    EXPECT_EQ(board.UpdateFree(), Board::Reaction::HasPair);
    board.PairFaces(Seeded(4));
    EXPECT_EQ(board.Card(0).CardIndex, 0);
    EXPECT_EQ(board.Card(1).CardIndex, 0);
}

TEST(BoardDeal, FacesRepeatInPairOrderWhenPairsOutnumberFaces)
{
    std::vector<Slot> slots;
    AddBlock(slots, 1, 1, 10, 8, 0);
    Board board;
    ASSERT_TRUE(board.Deal(ToLayout(slots), 36, 1, Seeded(7)));
    ASSERT_EQ(board.TileCount(), 80);
    std::map<int, int> perFace;
    for (int id = 0; id < 80; ++id) {
        // The 80 tiles make 40 pairs for 36 faces, so pairs 36 to 39 start again at faces 0 to 3.
        // Tile 72 belongs to pair 36 and gets face 0. That is why the first four faces have four
        // tiles and the others two.
        EXPECT_EQ(board.Card(id).CardIndex, (id / 2) % 36) << id;
        ++perFace[board.Card(id).CardIndex];
    }
    for (int face = 0; face < 36; ++face) EXPECT_EQ(perFace[face], face < 4 ? 4 : 2) << face;
}

TEST(BoardDeal, SlotsAreDealtInLayoutOrderFromThePool)
{
    // Drawing the pool's first tile every time hands tile i to slot i.
    Board board;
    // A slot is column, row and layer, with columns and rows counted from 1 and layers from 0. The
    // position is (row - 1) * 20 + (column - 1), so {3, 2, 2} gives 22 and {20, 4, 2} gives 79.
    ASSERT_TRUE(board.Deal(ToLayout({{3, 2, 2}, {1, 1, 0}, {20, 4, 2}, {7, 9, 1}}), 36, 3, FirstAlways()));
    EXPECT_EQ(board.Card(0).Position, 1 * 20 + 2);
    EXPECT_EQ(board.Card(0).CardLayer, 2);
    EXPECT_EQ(board.Card(1).Position, 0);
    EXPECT_EQ(board.Card(2).Position, 3 * 20 + 19);
    EXPECT_EQ(board.Card(3).Position, 8 * 20 + 6);
    // Within a layer the tiles keep the order in which they were dealt: tile 0 comes before tile
    // 2.
    EXPECT_EQ(board.CardPerLayer(), (std::vector<std::vector<int>>{{1}, {3}, {0, 2}}));
    EXPECT_EQ(board.CardPerLayerIndex(), (std::vector<std::vector<int>>{{0}, {166}, {22, 79}}));
    EXPECT_EQ(board.AllCardTemplateHandler(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(board.LayerCount(), 3);
}

TEST(BoardDeal, LayerListsAreAddedUpToTheHighestLayerUsed)
{
    Board board;
    ASSERT_TRUE(board.Deal(ToLayout({{1, 1, 2}, {5, 1, 2}}), 36, 5, Seeded(1)));
    // Layer 2 is the highest in use, so there are lists for layers 0 to 2, the lower two being
    // empty. LayerCount still reports the 5 passed in, so it must not serve as a bound for these
    // lists.
    EXPECT_EQ(board.CardPerLayer().size(), 3u);
    EXPECT_TRUE(board.CardPerLayer()[0].empty());
    EXPECT_EQ(board.LayerCount(), 5);
}

TEST(BoardDeal, RandomDealIsAPermutationOfTheTiles)
{
    Board board;
    ASSERT_TRUE(board.Deal(Pyramid144(), 36, 5, Seeded(11)));
    // Once sorted, the ids must read 0 to 143, which rules out a tile dealt twice or left out.
    std::vector<int> placed = board.AllCardTemplateHandler();
    std::sort(placed.begin(), placed.end());
    for (int id = 0; id < 144; ++id) ASSERT_EQ(placed[id], id);
}

TEST(BoardDeal, EmptyLayoutDealsAnEmptyBoardThatIsWon)
{
    Board board;
    ASSERT_TRUE(board.Deal(Layout{}, 36, 3, Seeded(1)));
    EXPECT_EQ(board.TileCount(), 0);
    EXPECT_EQ(board.UpdateFree(), Board::Reaction::Empty);
    // Despite its name, this call answers true for a board with no tiles left, which counts as
    // won.
    EXPECT_TRUE(board.OnCheckLose());
}

TEST(BoardDeal, LayoutsThatCannotBeDealtLeaveTheBoardEmpty)
{
    struct Case {
        const char* name;
        Layout layout;
        int faceCount;
    };
    Layout unequal = ToLayout({{1, 1, 0}, {3, 1, 0}});
    unequal.z.pop_back();
    // Each case breaks one rule. Columns run from 1 to 20 and rows start at 1, and with the 2
    // layers passed below only layers 0 and 1 exist. A row of INT_MAX would overflow an int if it
    // were multiplied by 20 before being checked.
    const Case cases[] = {
        {"single slot", ToLayout({{1, 1, 0}}), 36},
        {"odd length", ToLayout({{1, 1, 0}, {3, 1, 0}, {5, 1, 0}}), 36},
        {"lists of unequal length", unequal, 36},
        {"layer at the container count", ToLayout({{1, 1, 0}, {3, 1, 2}}), 36},
        {"negative layer", ToLayout({{1, 1, 0}, {3, 1, -1}}), 36},
        {"column 0", ToLayout({{0, 1, 0}, {3, 1, 0}}), 36},
        {"column 21", ToLayout({{21, 1, 0}, {3, 1, 0}}), 36},
        {"row 0", ToLayout({{1, 0, 0}, {3, 1, 0}}), 36},
        {"row past the grid", ToLayout({{1, INT_MAX, 0}, {3, 1, 0}}), 36},
        {"no faces", ToLayout({{1, 1, 0}, {3, 1, 0}}), 0},
    };
    for (const Case& c : cases) {
        Board board;
        // A good deal and one recorded match come first, so the checks below prove that a refused
        // deal clears the old board and its history and does not merely leave a new board empty.
        ASSERT_TRUE(board.Deal(ToLayout({{1, 1, 0}, {3, 1, 0}}), 36, 2, Seeded(1)));
        board.PushMatch(0, 1);
        EXPECT_FALSE(board.Deal(c.layout, c.faceCount, 2, Seeded(1))) << c.name;
        EXPECT_EQ(board.TileCount(), 0) << c.name;
        EXPECT_EQ(board.TilesOnBoard(), 0) << c.name;
        EXPECT_TRUE(board.CardPerLayer().empty()) << c.name;
        EXPECT_TRUE(board.AllCardTemplateHandler().empty()) << c.name;
        EXPECT_EQ(board.HistoryDepth(), 0u) << c.name;
        EXPECT_EQ(board.UpdateFree(), Board::Reaction::Empty) << c.name;
    }
}

TEST(BoardDeal, StrayRandomSourceStaysInsideThePool)
{
    struct Case {
        const char* name;
        RandomRange random;
    };
    // A source may break its contract by answering above the range, below it, or by being empty.
    // The deal must still place all 144 tiles, and the later pairing and shuffle must not lose
    // any.
    const Case cases[] = {
        {"too high", [](int, int) { return INT_MAX; }},
        {"negative", [](int, int) { return -5; }},
        {"empty", RandomRange{}},
    };
    for (const Case& c : cases) {
        Board board;
        ASSERT_TRUE(board.Deal(Pyramid144(), 36, 5, c.random)) << c.name;
        EXPECT_EQ(board.TilesOnBoard(), 144) << c.name;
        board.UpdateFree();
        board.PairFaces(c.random);
        EXPECT_EQ(board.RandomRemainCard(c.random, 5) == Board::Reaction::Empty, false) << c.name;
        EXPECT_EQ(board.TilesOnBoard(), 144) << c.name;
    }
}

// A seeded source deals the same board everywhere: its sequence is pinned (a change would deal
// every stored day's board anew), copies share it, and every draw stays in its range.
TEST(SeededRange, DrawsAFixedSequenceInsideEachRange)
{
    RandomRange random = SeededRange(0);
    std::vector<int> drawn;
    for (int i = 0; i < 3; ++i) drawn.push_back(random(0, 1000));
    EXPECT_EQ(drawn, (std::vector<int>{883, 431, 26}));

    // The copy shares its state with a: after a has drawn 644, the copy draws 760, the second
    // number. A source built anew from the same seed starts again at 644.
    RandomRange a = SeededRange(2027062), copy = a, b = SeededRange(2027062);
    EXPECT_EQ(a(0, 1000), 644);
    EXPECT_EQ(copy(0, 1000), 760) << "a copy goes on with the same sequence";
    EXPECT_EQ(b(0, 1000), 644);
    EXPECT_NE(SeededRange(2027063)(0, 1000), 644);

    struct Case {
        int min, max;
    };
    // The width from INT_MIN to INT_MAX is 4294967295, too large for an int, so it has to be
    // computed in a wider or unsigned type. {7, 7} and {9, 3} contain no number and give 7 and 9.
    for (const Case& c : {Case{0, 1}, Case{-5, 5}, Case{INT_MIN, INT_MAX}, Case{7, 7}, Case{9, 3}}) {
        for (int i = 0; i < 200; ++i) {
            const int v = random(c.min, c.max);
            if (c.max <= c.min)
                ASSERT_EQ(v, c.min) << "an empty range answers its lower end";
            else
                ASSERT_TRUE(v >= c.min && v < c.max) << v << " in [" << c.min << ", " << c.max << ")";
        }
    }
}

}  // namespace
