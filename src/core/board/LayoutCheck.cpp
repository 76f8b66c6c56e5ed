/*
 * Checks a layout in two stages. CheckStructure stops at the first reason the slots cannot be
 * dealt, while CheckGeometry assumes sound slots and collects every fault in how the tiles
 * overlap, rest and fit on the screen. For the fit it uses ComputeFit and then ComputeExtent, so
 * the check measures with the board's own scale and position.
 */
#include "core/board/LayoutCheck.h"

#include <algorithm>
#include <cstdlib>

#include "core/board/BoardFit.h"

namespace board {

namespace {

// The grid is 20 half-cells wide and a tile covers two of them.
constexpr int MaxColumn = 19;
// The largest size the scale table has a scale for.
constexpr int MaxSize = 28;

// Indexes all three lists, so i must be below the length of the shortest.
std::string Slot(const Layout& layout, std::size_t i)
{
    return "slot " + std::to_string(i) + " (x " + std::to_string(layout.x[i]) + ", y " + std::to_string(layout.y[i]) +
           ", z " + std::to_string(layout.z[i]) + ")";
}

}  // namespace

std::optional<std::string> CheckStructure(const Layout& layout, int layerCount)
{
    const std::size_t count = layout.x.size();
    // Comes first because the loop below and Slot read y and z with an index bounded by the length
    // of x.
    if (layout.y.size() != count || layout.z.size() != count)
        return "the x, y and z lists differ in length (" + std::to_string(count) + ", " +
               std::to_string(layout.y.size()) + ", " + std::to_string(layout.z.size()) + ")";
    if (count < 2) return "fewer than two slots (" + std::to_string(count) + ")";
    if (count % 2 != 0) return "an odd number of slots (" + std::to_string(count) + ")";
    for (std::size_t i = 0; i < count; ++i) {
        // A tile at x 19 covers half-columns 19 and 20, the last two of the grid.
        if (layout.x[i] < 1 || layout.x[i] > MaxColumn) return Slot(layout, i) + ": x outside 1..19";
        if (layout.y[i] < 1) return Slot(layout, i) + ": y below 1";
        if (layout.y[i] > kMaxRows) return Slot(layout, i) + ": y beyond row " + std::to_string(kMaxRows);
        if (layout.z[i] < 0 || layout.z[i] >= layerCount)
            return Slot(layout, i) + ": z outside 0.." + std::to_string(layerCount - 1);
    }
    return std::nullopt;
}

std::vector<std::string> CheckGeometry(const Layout& layout, int layerCount)
{
    std::vector<std::string> faults;
    // The shortest list sets the count, so lists of unequal length are not read past their end.
    const std::size_t count = std::min({layout.x.size(), layout.y.size(), layout.z.size()});
    for (std::size_t i = 0; i < count; ++i) {
        // Bottom tiles need no support; a raised one starts unsupported until the inner loop finds
        // a tile under it.
        bool resting = layout.z[i] == 0;
        for (std::size_t j = 0; j < count; ++j) {
            const int dx = std::abs(layout.x[i] - layout.x[j]), dy = std::abs(layout.y[i] - layout.y[j]);
            // Taking only j above i reports each overlapping pair once. Tiles at x 3 and 4 in the
            // same row overlap, while those at 3 and 5 just touch.
            if (j > i && layout.z[j] == layout.z[i] && dx < 2 && dy < 2)
                faults.push_back(Slot(layout, i) + " overlaps " + Slot(layout, j));
            // Partial support is enough: a tile at x 5 rests on one at x 4, 5 or 6 in the same
            // row, but only on the layer directly beneath. This looks at every j, since the
            // supporting slot may come earlier in the list.
            if (layout.z[j] == layout.z[i] - 1 && dx <= 1 && dy <= 1) resting = true;
        }
        if (!resting) faults.push_back(Slot(layout, i) + " rests on no tile of the layer beneath");
    }
    // No previous scale is passed, so a size beyond the scale table is measured at the default
    // 1.0.
    const BoardFit fit = ComputeFit(layout, layerCount);
    if (fit.size > MaxSize)
        faults.push_back("size " + std::to_string(fit.size) + " is above " + std::to_string(MaxSize));
    // With no slots there is no rectangle to compare with the play area.
    if (count > 0) {
        using G = BoardGeometry;
        const Extent extent = ComputeExtent(layout, fit);
        if (extent.left < G::AreaLeft || extent.right > G::AreaRight || extent.bottom < G::AreaBottom ||
            extent.top > G::AreaTop)
            faults.push_back("the board (" + std::to_string(extent.left) + ".." + std::to_string(extent.right) + " x " +
                             std::to_string(extent.bottom) + ".." + std::to_string(extent.top) +
                             ") leaves the play area at scale " + std::to_string(fit.scale));
    }
    return faults;
}

}  // namespace board
