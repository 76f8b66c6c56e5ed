#pragma once
#include <random>

#include "core/board/Layout.h"

namespace layouts {

// True when the tiles of `layout` can be taken away two free tiles at a time until none is left,
// under the game's free-tile rule and with faces set aside: such a board can be dealt so that it
// clears without a shuffle. Tries `attempts` orders, highest layers first.
bool CanClear(const board::Layout& layout, std::mt19937& random, int attempts);

}  // namespace layouts
