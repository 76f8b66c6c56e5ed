#include "core/board/AutoPlay.h"

#include <optional>
#include <unordered_map>

#include "core/board/Board.h"
#include "core/board/Shuffle.h"

namespace board {

namespace {

// The bot's pick: the first free tile whose face was met before, with the tile it met first.
std::optional<std::pair<int, int>> FirstFreePair(const Board& board)
{
    std::unordered_map<int, int> firstWithFace;
    for (int id : board.ListCardCanClick()) {
        auto [earlier, isNew] = firstWithFace.try_emplace(board.Card(id).CardIndex, id);
        if (!isNew) return std::pair{earlier->second, id};
    }
    return std::nullopt;
}

void Shuffle(Board& board, const RandomRange& random, int layerCount, AutoPlayResult& result)
{
    ShuffleOutcome outcome = RunShuffle(board, random, layerCount);
    ++result.shuffles;
    if (outcome.kind == ShuffleOutcome::Kind::Replaced) ++result.replacements;
}

}  // namespace

AutoPlayResult AutoPlay(const Layout& layout, int faceCount, int layerCount, const RandomRange& random, int maxMoves)
{
    AutoPlayResult result;
    Board board;
    if (!board.Deal(layout, faceCount, layerCount, random)) return result;
    board.RebuildOccupancy();
    // The opening's reaction is judged on the dealt faces, before the pairing makes them playable.
    Board::Reaction opening = board.UpdateFree();
    board.PairFaces(random);
    if (opening == Board::Reaction::NoPair) Shuffle(board, random, layerCount, result);

    for (int moves = 0; board.TilesOnBoard() > 0 && moves < maxMoves; ++moves) {
        std::optional<std::pair<int, int>> pair = FirstFreePair(board);
        if (!pair) {
            Shuffle(board, random, layerCount, result);
            continue;
        }
        board.PushMatch(pair->first, pair->second);
        board.Remove(pair->first);
        board.Remove(pair->second);
        ++result.matches;
        if (board.UpdateFree() == Board::Reaction::NoPair) Shuffle(board, random, layerCount, result);
    }
    result.cleared = board.TilesOnBoard() == 0;
    return result;
}

}  // namespace board
