#pragma once
#include <array>

#include "core/board/Layout.h"

namespace board {

// The free-tile rule on cell numbers. A tile covers 2 x 2 cells, so a tile on a higher layer
// covers it when it sits anywhere in its 3 x 3 neighbourhood. The neighbourhoods are plain integer
// sums: rows wrap at the grid's edge exactly as the stored layouts were designed against.
namespace rule {

constexpr int kRow = kGridWidth;
// Offsets of the cells where another tile overlaps a tile at least partly.
constexpr std::array<int, 9> kOverlap = {0, 1, -1, kRow, -kRow, kRow + 1, kRow - 1, -kRow + 1, -kRow - 1};
// Offsets of a tile directly beside it, or beside it and half a row higher or lower.
constexpr std::array<int, 3> kRightSide = {2, 2 + kRow, 2 - kRow};
constexpr std::array<int, 3> kLeftSide = {-2, -2 + kRow, -2 - kRow};
// Columns 18 and 19 are never closed on the right, columns 0 to 2 never on the left.
constexpr int kLastColumnClosedRight = 17;
constexpr int kFirstColumnClosedLeft = 3;

// Whether a tile at `cell` is closed on both sides; `occupied(cell)` asks the tile's own layer.
template <class Occupied>
bool ClosedBothSides(int cell, const Occupied& occupied)
{
    int column = cell % kRow;
    auto any = [&](const auto& offsets) {
        for (int offset : offsets)
            if (occupied(cell + offset)) return true;
        return false;
    };
    bool right = column <= kLastColumnClosedRight && any(kRightSide);
    return right && column >= kFirstColumnClosedLeft && any(kLeftSide);
}

// Whether `occupied(cell)` holds for any cell overlapping a tile at `cell`.
template <class Occupied>
bool Overlapped(int cell, const Occupied& occupied)
{
    for (int offset : kOverlap)
        if (occupied(cell + offset)) return true;
    return false;
}

// Whether placing a tile at `chosen` takes `cell` out of the re-placement's candidates
// (FilterListIndex): the cell itself and its neighbours, without the side that wraps to the next row.
bool FilterRemoves(int chosen, int cell);

}  // namespace rule
}  // namespace board
