#pragma once
#include "core/board/Board.h"

namespace board {

// What one run of the shuffle routine did to the board.
struct ShuffleOutcome {
    enum class Kind { TwoTiles, Replaced, Passes };
    Kind kind = Kind::Passes;
    int passes = 0;        // face passes run (Kind::Passes only)
    bool hasPair = false;  // a free pair exists afterwards
};

// The shuffle routine's board work without its animation, frame waits or reactions: empties the
// history and updates the free tiles; two tiles left -> TwoTileLayout; fewer than two free ->
// RandomRemainCard; otherwise up to three PairFaces passes, stopping once a free pair exists.
ShuffleOutcome RunShuffle(Board& board, const RandomRange& random, int layerCount);

}  // namespace board
