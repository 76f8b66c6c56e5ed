#pragma once
#include <vector>

#include "core/board/Random.h"

namespace board {

// Width of the cell grid in half-tile units (MAX_SIZE_TABLE); rows are counted in it too.
constexpr int kGridWidth = 20;
// Rows a layout may use; a deeper one is damaged data, refused before its cells could overflow.
constexpr int kMaxRows = 1000;

// One level's tile slots as three parallel lists in layout order: column and row 1-based in
// half-tile units, layer 0-based from the bottom. The order decides dealing and the free list.
struct Layout {
    std::vector<int> x, y, z;
};

// The cell number of a slot: (y - 1) * width + (x - 1).
inline int CellOf(int x, int y)
{
    return (y - 1) * kGridWidth + (x - 1);
}

}  // namespace board
