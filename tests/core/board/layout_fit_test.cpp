/*
 * Checks how a layout is scaled and placed, and which layouts are refused. ComputeFit derives a
 * size from the spans and layers and looks up a scale and root position; FitToArea instead picks
 * the largest scale for the play area, within limits. ComputeExtent turns a fit into the board's
 * drawn edges, which lets the tests compare either result with real bounds. CheckStructure and
 * CheckGeometry are driven by tables whose rows name a piece of the expected message.
 */
#include <gtest/gtest.h>

#include "core/board/BoardFit.h"
#include "core/board/LayoutCheck.h"

using board::BoardFit;
using board::BoardGeometry;
using board::Layout;

namespace {

// A one-layer block of tiles side by side, columns and rows in half units (1-based, step 2).
Layout Block(int firstX, int lastX, int firstY, int lastY, int z = 0)
{
    // Slots are listed row by row: Block(3, 13, 3, 11) gives 6 columns by 5 rows, 30 slots. The
    // last column or row is included only when it lies an even distance from the first, as 12 does
    // from 2.
    Layout layout;
    for (int y = firstY; y <= lastY; y += 2)
        for (int x = firstX; x <= lastX; x += 2) {
            layout.x.push_back(x);
            layout.y.push_back(y);
            layout.z.push_back(z);
        }
    return layout;
}

TEST(LayoutFitTest, ThreeLayersReachingBothEdgesCountTheLayersIntoTheSize)
{
    // First slot at the top-left corner, second at the far corner on layer 2, the rest inside.
    Layout layout = {.x = {1, 17, 5, 9}, .y = {1, 9, 5, 5}, .z = {0, 2, 1, 0}};
    // The size is the larger span plus extra: the spans are 17 - 1 = 16 and 9 - 1 = 8, layers 0 to
    // 2 are in use, so 16 + 3 = 19.
    const BoardFit fit = board::ComputeFit(layout, 5);
    EXPECT_EQ(fit.maxX - fit.minX, 16);
    EXPECT_EQ(fit.maxY - fit.minY, 8);
    EXPECT_EQ(fit.reach, 3);
    EXPECT_EQ(fit.extra, 3);
    EXPECT_EQ(fit.size, 19);
    EXPECT_FLOAT_EQ(fit.scale, 0.9f);
    EXPECT_FLOAT_EQ(fit.rootY, 265 - 80);  // minY 0
}

TEST(LayoutFitTest, OneLayerWiderThanEightTakesTheTableNotTheSmallBoardScale)
{
    // The spans are 13 - 3 = 10 and 11 - 3 = 8, so the size is 10 + 1 = 11. minY is zero-based,
    // which makes row 3 count as 2, and that gives a root height between the 185 and 265 seen in
    // the other cases.
    const BoardFit fit = board::ComputeFit(Block(3, 13, 3, 11), 5);
    EXPECT_EQ(fit.extra, 1);
    EXPECT_EQ(fit.size, 11);
    EXPECT_FLOAT_EQ(fit.scale, 1.3f);
    EXPECT_EQ(fit.minY, 2);
    EXPECT_FLOAT_EQ(fit.rootX, 0);
    EXPECT_FLOAT_EQ(fit.rootY, 225);
}

TEST(LayoutFitTest, ScaleAndHeightFollowTheTables)
{
    // previous is the scale in force before the call. It matters when the size lies outside the
    // table, where ComputeFit returns it unchanged.
    struct Case {
        Layout layout;
        float previous, scale, rootY;
    };
    // The trailing notes give the larger span plus one layer. The last two rows hold the same two
    // tiles in opposite order and expect different scales, 1.2 and 1.4, so slot order is part of
    // the input and must not be normalised.
    const Case cases[] = {
        {.layout = Block(5, 13, 5, 13), .previous = 1, .scale = 1.4f, .rootY = 265},       // 8 x 8
        {.layout = Block(1, 15, 5, 5), .previous = 1, .scale = 1.1f, .rootY = 265},        // 14 + 1
        {.layout = Block(1, 17, 2, 12), .previous = 1, .scale = 1.0f, .rootY = 185},       // 16 + 1, minY 1
        {.layout = Block(1, 19, 1, 29), .previous = 0.55f, .scale = 0.55f, .rootY = 185},  // 28 + 1: kept
        // The bottom edge moves only when the top one does not: listed bottom row first, a
        // column of tiles counts as flat.
        {.layout = {.x = {1, 1}, .y = {1, 13}, .z = {0, 0}}, .previous = 1, .scale = 1.2f, .rootY = 185},
        {.layout = {.x = {1, 1}, .y = {13, 1}, .z = {0, 0}}, .previous = 1, .scale = 1.4f, .rootY = 185},
    };
    for (const Case& c : cases) {
        const BoardFit fit = board::ComputeFit(c.layout, 5, c.previous);
        EXPECT_FLOAT_EQ(fit.scale, c.scale) << fit.size;
        EXPECT_FLOAT_EQ(fit.rootY, c.rootY) << fit.minY;
    }
}

TEST(LayoutFitTest, ExtentCoversEveryScaledSpriteWithTheLayerShift)
{
    // Two tiles share a cell on layers 0 and 1. The lower one is centred on x 0 and the upper one
    // is drawn 7 to the left and 8 higher, so the upper tile sets the left and top edges and the
    // lower one the right and bottom.
    Layout layout = {.x = {10, 10}, .y = {1, 1}, .z = {0, 1}};
    const BoardFit fit = board::ComputeFit(layout, 5);
    ASSERT_FLOAT_EQ(fit.scale, 1.4f);
    const board::Extent extent = board::ComputeExtent(layout, fit);
    const float centreY = fit.rootY + 1.4f * BoardGeometry::StartPosY;
    // Half a tile is 48 by 60 before scaling. The layer shift is added unscaled: -7 - 67.2 = -74.2
    // on the left against 67.2 on the right.
    EXPECT_FLOAT_EQ(extent.left, -7 - 1.4f * 48);
    EXPECT_FLOAT_EQ(extent.right, 1.4f * 48);
    EXPECT_FLOAT_EQ(extent.bottom, centreY - 1.4f * 60);
    EXPECT_FLOAT_EQ(extent.top, centreY + 8 + 1.4f * 60);
}

// One row of the structure and geometry tables; name serves only to identify the row in a failure
// message.
struct StructureCase {
    const char* name;
    Layout layout;
    const char* fault;  // part of the message, or null when sound
};

TEST(LayoutCheckTest, StructureRefusesWhatCannotBeDealt)
{
    // With five layers z runs from 0 to 4, so 5 and -1 are the nearest values outside. Columns and
    // rows start at 1, which is why 0 is refused for both. Apart from the list length or the one
    // value under test, the rows stay valid, so the message found belongs to that fault.
    const StructureCase cases[] = {
        {.name = "pair", .layout = {.x = {1, 3}, .y = {1, 1}, .z = {0, 0}}, .fault = nullptr},
        {.name = "short y", .layout = {.x = {1, 3}, .y = {1}, .z = {0, 0}}, .fault = "differ"},
        {.name = "one slot", .layout = {.x = {1}, .y = {1}, .z = {0}}, .fault = "fewer"},
        {.name = "empty", .layout = {}, .fault = "fewer"},
        {.name = "odd", .layout = {.x = {1, 3, 5}, .y = {1, 1, 1}, .z = {0, 0, 0}}, .fault = "odd"},
        {.name = "x 20", .layout = {.x = {1, 20}, .y = {1, 1}, .z = {0, 0}}, .fault = "x outside"},
        {.name = "x 0", .layout = {.x = {0, 3}, .y = {1, 1}, .z = {0, 0}}, .fault = "x outside"},
        {.name = "y 0", .layout = {.x = {1, 3}, .y = {0, 1}, .z = {0, 0}}, .fault = "y below"},
        {.name = "y 1001", .layout = {.x = {1, 3}, .y = {1, 1001}, .z = {0, 0}}, .fault = "beyond row"},
        {.name = "z 5", .layout = {.x = {1, 3}, .y = {1, 1}, .z = {0, 5}}, .fault = "z outside"},
        {.name = "z -1", .layout = {.x = {1, 3}, .y = {1, 1}, .z = {-1, 0}}, .fault = "z outside"},
    };
    for (const auto& c : cases) {
        const auto fault = board::CheckStructure(c.layout, 5);
        if (!c.fault) {
            EXPECT_FALSE(fault) << c.name << ": " << *fault;
            continue;
        }
        // Stops the test when no fault came back, because the next line dereferences it.
        ASSERT_TRUE(fault) << c.name;
        EXPECT_NE(fault->find(c.fault), std::string::npos) << c.name << ": " << *fault;
    }
}

TEST(LayoutCheckTest, GeometryFindsOverlapsFloatingTilesAndOversizedBoards)
{
    // A tile covers two half units each way, so two tiles on a layer overlap when both distances
    // are below 2: (5,3) and (6,4) do, (5,3) and (7,4) do not. A raised tile needs an overlapping
    // tile on the layer directly below, so layer 2 over layer 0 alone counts as resting on
    // nothing.
    const StructureCase cases[] = {
        {.name = "side by side, half a row apart", .layout = {.x = {5, 7}, .y = {3, 4}, .z = {0, 0}}, .fault = nullptr},
        {.name = "raised tile on overlapping base",
         .layout = {.x = {5, 7, 6, 6}, .y = {3, 3, 4, 2}, .z = {0, 0, 1, 0}},
         .fault = "overlaps"},
        {.name = "on a half-offset base",
         .layout = {.x = {5, 7, 6, 12}, .y = {3, 3, 4, 3}, .z = {0, 0, 1, 0}},
         .fault = nullptr},
        {.name = "overlap", .layout = {.x = {5, 6}, .y = {3, 4}, .z = {0, 0}}, .fault = "overlaps"},
        {.name = "floating", .layout = {.x = {5, 9}, .y = {3, 3}, .z = {0, 1}}, .fault = "rests on no tile"},
        {.name = "skips a layer", .layout = {.x = {5, 5}, .y = {3, 3}, .z = {0, 2}}, .fault = "rests on no tile"},
        {.name = "too tall", .layout = {.x = {1, 1}, .y = {1, 31}, .z = {0, 0}}, .fault = "size"},
        {.name = "too low", .layout = {.x = {1, 1}, .y = {5, 30}, .z = {0, 0}}, .fault = "play area"},
    };
    for (const auto& c : cases) {
        const auto faults = board::CheckGeometry(c.layout, 5);
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << c.name << ": " << faults.front();
            continue;
        }
        // A board can have several faults at once, so the expected one may stand anywhere in the
        // list.
        bool found = false;
        for (const auto& fault : faults) found = found || fault.find(c.fault) != std::string::npos;
        // This can fail with an empty list, where front() would be undefined, hence the fallback
        // text.
        EXPECT_TRUE(found) << c.name << ": " << (faults.empty() ? "no fault" : faults.front());
    }
}

}  // namespace

namespace {

// The screen fit of a table of boards: tiles as large as the play area allows, at most twice
// their size, never narrower than a finger, the board centred and panned only when it must be.
TEST(LayoutFitTest, ScreenFitFillsThePlayAreaDownToAFingersWidth)
{
    using G = BoardGeometry;
    struct Case {
        const char* name;
        Layout layout;
        float scale;  // 0: the largest that fits, checked against the area
        bool pans;
    };
    // The smallest scale allowed, at which a tile is exactly as wide as a finger.
    const float finger = G::FingerTileWidth / G::TileWidth;
    const Case cases[] = {
        {.name = "one pair: stops at the largest scale",
         .layout = Block(9, 11, 9, 9),
         .scale = G::MaxScreenScale,
         .pans = false},
        {.name = "38 tiles of a daily board", .layout = Block(1, 13, 1, 11, 0), .scale = 0, .pans = false},
        {.name = "a tall column fits its height", .layout = Block(9, 9, 1, 17), .scale = 0, .pans = false},
        {.name = "a board 15 tiles tall is panned", .layout = Block(1, 11, 1, 29), .scale = finger, .pans = true},
    };
    for (const Case& c : cases) {
        const board::ScreenFit fit = board::FitToArea(c.layout, 5);
        // ComputeExtent takes a BoardFit, so the scale and root of the screen fit are copied into
        // one and its other fields stay zero.
        BoardFit placed{};
        placed.scale = fit.scale;
        placed.rootX = fit.rootX;
        placed.rootY = fit.rootY;
        const board::Extent e = board::ComputeExtent(c.layout, placed);
        EXPECT_GE(fit.scale * G::TileWidth, G::FingerTileWidth - 0.01f) << c.name;
        EXPECT_LE(fit.scale, G::MaxScreenScale) << c.name;
        if (c.scale > 0) EXPECT_NEAR(fit.scale, c.scale, 1e-4f) << c.name;
        EXPECT_NEAR((e.left + e.right) / 2, (G::AreaLeft + G::AreaRight) / 2, 0.5f) << c.name;
        EXPECT_NEAR((e.bottom + e.top) / 2, (G::AreaBottom + G::AreaTop) / 2, 0.5f) << c.name;
        EXPECT_EQ(fit.panX > 0 || fit.panY > 0, c.pans) << c.name;
        // On a centred board panY is half the overshoot: a board 100 units taller than the area
        // would pan 50 either way. The size checks further down are skipped, since a panned board
        // is larger than the area by definition.
        if (c.pans) {
            // Panned as far as it goes, each edge of the board reaches the edge of the area.
            EXPECT_NEAR(e.top - fit.panY, G::AreaTop, 0.5f) << c.name;
            EXPECT_NEAR(e.bottom + fit.panY, G::AreaBottom, 0.5f) << c.name;
            continue;
        }
        EXPECT_LE(e.right - e.left, G::AreaRight - G::AreaLeft + 0.01f) << c.name;
        EXPECT_LE(e.top - e.bottom, G::AreaTop - G::AreaBottom + 0.01f) << c.name;
        // The pair is left out because the scale cap stops it before it touches an edge.
        if (c.scale == 0) {
            // As large as it can be: one side touches the area's edges.
            const bool fillsWidth = e.right - e.left > G::AreaRight - G::AreaLeft - 1;
            const bool fillsHeight = e.top - e.bottom > G::AreaTop - G::AreaBottom - 1;
            EXPECT_TRUE(fillsWidth || fillsHeight) << c.name;
        }
    }
    // A layout with no tile on a layer the screen has keeps the plain scale.
    EXPECT_FLOAT_EQ(board::FitToArea({.x = {1, 3}, .y = {1, 1}, .z = {7, 7}}, 5).scale, 1);
}

}  // namespace
