#pragma once
#include <utility>
#include <vector>

namespace board {

// Everything a board of a round is made of, as plain lists: what a stored round keeps so that
// reading it back gives the same tiles in the same cells, the same free list order and the same
// undo and redo. The free flags are not kept; they follow from the rest.
struct BoardState {
    struct Tile {
        int face = 0;
        int layer = 0;
        int cell = 0;
        bool onBoard = false;
    };
    std::vector<Tile> tiles;                     // by tile id
    std::vector<std::vector<int>> cardPerLayer;  // ids per layer, in list order
    std::vector<int> placed;                     // AllCardTemplateHandler, in placement order
    std::vector<std::pair<int, int>> matches;    // undo history, oldest first
    std::vector<std::pair<int, int>> undone;     // matches undo took back, the next redo last

    bool operator==(const BoardState&) const = default;
};

inline bool operator==(const BoardState::Tile& a, const BoardState::Tile& b)
{
    return a.face == b.face && a.layer == b.layer && a.cell == b.cell && a.onBoard == b.onBoard;
}

}  // namespace board
