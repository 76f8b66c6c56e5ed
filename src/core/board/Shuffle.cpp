/*
 * Reworks the board until a free pair turns up, choosing one of three ways by how many tiles are
 * left and free. The history is emptied first, so no earlier match can be undone afterwards.
 */
#include "core/board/Shuffle.h"

namespace board {

namespace {
constexpr int kMaxPasses = 3;
}

ShuffleOutcome RunShuffle(Board& board, const RandomRange& random, int layerCount)
{
    board.ClearHistory();
    board.UpdateFree();
    if (board.TwoTileLayout()) return {.kind = ShuffleOutcome::Kind::TwoTiles, .hasPair = true};
    if (board.ListCardCanClick().size() < 2) {
        Board::Reaction reaction = board.RandomRemainCard(random, layerCount);
        return {.kind = ShuffleOutcome::Kind::Replaced, .hasPair = reaction == Board::Reaction::HasPair};
    }
    ShuffleOutcome outcome{.kind = ShuffleOutcome::Kind::Passes};
    // At least one pass runs, and the free tiles are updated after each, since that update tells
    // whether a pair exists. After the third pass the outcome may still have no pair.
    do {
        board.PairFaces(random);
        ++outcome.passes;
        outcome.hasPair = board.UpdateFree() == Board::Reaction::HasPair;
    } while (!outcome.hasPair && outcome.passes < kMaxPasses);
    return outcome;
}

}  // namespace board
