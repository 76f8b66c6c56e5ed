/*
 * Works out how large and where a layout's tiles are drawn, from the slot lists alone and without
 * keeping state between calls. ComputeFit takes the scale from a size table applied to the
 * layout's bounds. FitToArea instead searches for the largest scale that fits the play area,
 * measuring each trial with ComputeExtent. Both leave out slots on layers outside 0..layerCount-1;
 * ComputeExtent does not, so FitToArea filters the layout before measuring.
 */
#include "core/board/BoardFit.h"

#include <algorithm>
#include <cstddef>

namespace board {

namespace {

using G = BoardGeometry;

// Slots whose three entries exist; a list cut short by a bad token must not be read past its end.
std::size_t SlotCount(const Layout& layout)
{
    return std::min({layout.x.size(), layout.y.size(), layout.z.size()});
}

// The first matching row wins, so the order matters: a board at most 8 by 8 gets 1.4 whatever its
// layers add to `size`. A width of 10, a height of 8 and 3 extra make size 13, which gives 1.2.
float ScaleFor(int width, int height, int size, float previousScale)
{
    if (width <= 8 && height <= 8) return 1.4f;
    if (size <= 12) return 1.3f;
    if (size <= 14) return 1.2f;
    if (size <= 16) return 1.1f;
    if (size <= 18) return 1.0f;
    if (size <= 20) return 0.9f;
    if (size <= 24) return 0.8f;
    if (size <= 28) return 0.7f;
    return previousScale;
}

// How far the board root moves down from its default height when the layout reaches the top rows.
float DropFor(int minY)
{
    if (minY == -1) return 120;
    if (minY == 0 || minY == 1) return 80;
    // The caller asks only for rows up to 2, so this is the drop for row 2, and for rows above
    // -1's.
    return 40;
}

}  // namespace

BoardFit ComputeFit(const Layout& layout, int layerCount, float previousScale)
{
    // The minimums start high so that the first placed slot always lowers them.
    BoardFit fit{.scale = previousScale,
                 .rootX = G::DefaultBoardX,
                 .rootY = G::DefaultBoardY,
                 .minX = 1000,
                 .maxX = 0,
                 .minY = 1000,
                 .maxY = 0,
                 .reach = 0,
                 .extra = 0,
                 .size = 0};
    int layerLists = 0;
    const std::size_t slots = SlotCount(layout);
    for (std::size_t i = 0; i < slots; ++i) {
        const int layer = layout.z[i];
        if (layer < 0 || layer >= layerCount) continue;
        // Highest used layer plus one, so gaps count: tiles on layers 0 and 2 give 3.
        layerLists = std::max(layerLists, layer + 1);
        // Layout cells count from 1 and the bounds from 0, so y = 0 becomes row -1.
        const int column = layout.x[i] - 1, row = layout.y[i] - 1;
        // The dealing tests the right edge only when the left one did not move, and the bottom
        // edge only when the top one did not: kept, since the scale of shipped boards follows it.
        if (column <= fit.minX) {
            fit.minX = column;
            // A tile level with the current edge counts as well as one that moves it; rows have no
            // say in `reach`.
            fit.reach = std::max(fit.reach, layer + 1);
        } else if (column >= fit.maxX) {
            fit.maxX = column;
            fit.reach = std::max(fit.reach, layer + 1);
        }
        if (row < fit.minY)
            fit.minY = row;
        else
            fit.maxY = std::max(fit.maxY, row);
    }
    // The spans depend on slot order: columns 2, 6, 4 give 2 to 6, while 6, 4, 2 only ever move
    // the left edge and leave maxX at 0. Reordering slots can therefore change the scale.
    const int width = fit.maxX - fit.minX, height = fit.maxY - fit.minY;
    // Layers add to the size only if the topmost one touched a side edge when it was read: with
    // three layers, a reach of 3 adds 3 and a reach of 2 adds nothing.
    fit.extra = fit.reach == layerLists ? layerLists : 0;
    fit.size = std::max(width, height) + fit.extra;
    fit.scale = ScaleFor(width, height, fit.size, previousScale);
    // A top row of 1 drops the root by 80, from 265 to 185.
    if (fit.minY <= 2) fit.rootY = G::DefaultBoardY - DropFor(fit.minY);
    return fit;
}

Extent ComputeExtent(const Layout& layout, const BoardFit& fit)
{
    const float halfWidth = fit.scale * G::TileWidth / 2, halfHeight = fit.scale * G::TileHeight / 2;
    Extent extent{.left = 0, .right = 0, .bottom = 0, .top = 0};
    bool any = false;
    const std::size_t slots = SlotCount(layout);
    for (std::size_t i = 0; i < slots; ++i) {
        const int column = layout.x[i] - 1, row = layout.y[i] - 1, layer = layout.z[i];
        // Only the cell position is scaled, not the layer shift. Column 9 on layer 0 lies exactly
        // at rootX at any scale, since -364.5 + 9 * 40.5 is 0; on layer 2 it lies 14 units further
        // left.
        const float centreX =
            fit.rootX + G::LayerOffsetX * layer + fit.scale * (G::StartPosX + G::WidthPerCard * column);
        const float centreY = fit.rootY + G::LayerOffsetY * layer + fit.scale * (G::StartPosY - G::HeightPerCard * row);
        const Extent tile{.left = centreX - halfWidth,
                          .right = centreX + halfWidth,
                          .bottom = centreY - halfHeight,
                          .top = centreY + halfHeight};
        // The first tile replaces the zero rectangle; merging with it would pull the origin into
        // the extent.
        if (!any) {
            extent = tile;
            any = true;
            continue;
        }
        extent.left = std::min(extent.left, tile.left);
        extent.right = std::max(extent.right, tile.right);
        extent.bottom = std::min(extent.bottom, tile.bottom);
        extent.top = std::max(extent.top, tile.top);
    }
    return extent;
}

ScreenFit FitToArea(const Layout& layout, int layerCount)
{
    ScreenFit screen{.scale = 1, .rootX = G::DefaultBoardX, .rootY = G::DefaultBoardY, .panX = 0, .panY = 0};
    Layout placed;
    const std::size_t slots = SlotCount(layout);
    for (std::size_t i = 0; i < slots; ++i) {
        if (layout.z[i] < 0 || layout.z[i] >= layerCount) continue;
        placed.x.push_back(layout.x[i]);
        placed.y.push_back(layout.y[i]);
        placed.z.push_back(layout.z[i]);
    }
    if (placed.x.empty()) return screen;

    const float areaWidth = G::AreaRight - G::AreaLeft, areaHeight = G::AreaTop - G::AreaBottom;
    auto extentAt = [&placed](float scale) {
        // The root stays at 0, so the extent is measured relative to the board root, which is
        // worked out from it below.
        BoardFit fit{};
        fit.scale = scale;
        return ComputeExtent(placed, fit);
    };
    auto fits = [&](float scale) {
        const Extent e = extentAt(scale);
        return e.right - e.left <= areaWidth && e.top - e.bottom <= areaHeight;
    };
    // The extent grows steadily with the scale (the layer shift does not scale), so halving the
    // interval finds the largest scale that fits.
    const float floor = G::FingerTileWidth / G::TileWidth;
    float scale = G::MaxScreenScale;
    if (!fits(scale)) {
        float low = floor, high = G::MaxScreenScale;
        if (fits(low)) {
            // `low` always fits, so the result does too; 30 halvings shrink the interval below
            // what a float can tell apart. If even the finger-width scale is too large, the search
            // is skipped and that scale is used.
            for (int i = 0; i < 30; ++i) {
                const float middle = (low + high) / 2;
                (fits(middle) ? low : high) = middle;
            }
        }
        scale = low;
    }
    const Extent e = extentAt(scale);
    screen.scale = scale;
    // Moves the middle of the extent onto the middle of the area, which is (0, -25).
    screen.rootX = (G::AreaLeft + G::AreaRight) / 2 - (e.left + e.right) / 2;
    screen.rootY = (G::AreaBottom + G::AreaTop) / 2 - (e.bottom + e.top) / 2;
    // Half the overhang lies on each side: a board 1200 wide in the 1060 area pans 70 each way.
    screen.panX = std::max(0.0f, (e.right - e.left - areaWidth) / 2);
    screen.panY = std::max(0.0f, (e.top - e.bottom - areaHeight) / 2);
    return screen;
}

}  // namespace board
