#pragma once
#include <vector>

namespace board {

// One level's tile slots as three parallel lists: column and row in half-tile units (1-based) and
// layer (0 = bottom). Slot order is placement order.
struct Layout { std::vector<int> x, y, z; };

}  // namespace board
