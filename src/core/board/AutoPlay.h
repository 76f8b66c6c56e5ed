#pragma once
#include "core/board/Layout.h"

namespace board {

// How a bot's round went.
struct AutoPlayResult {
    int matches = 0;
    int shuffles = 0;      // shuffle routines run, re-placements included
    int replacements = 0;  // of which re-placed the tiles
    bool cleared = false;
};

// Deals `layout` as a round does (deal, free-tile update, pairing, the automatic shuffle when the
// opening has no free pair) and plays it with a bot that always takes the first free pair: the
// first tile in free-list order whose face came earlier, with that earlier tile. Whenever no pair
// is free it shuffles as the game does. Stops when the board is empty or after `maxMoves` moves
// (matches and shuffles). A layout that cannot be dealt answers an empty result.
AutoPlayResult AutoPlay(const Layout& layout, int faceCount, int layerCount, const RandomRange& random,
                        int maxMoves = 100000);

}  // namespace board
