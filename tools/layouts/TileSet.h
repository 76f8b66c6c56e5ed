#pragma once
#include <vector>

#include "core/board/Layout.h"

namespace layouts {

// One tile of a board being drawn: column and row in half cells from 0, and layer.
struct Tile {
    int x, y, z;
};

// Layers of tiles as the generator builds them, and the helpers every step shares.
class TileSet {
public:
    std::vector<Tile> tiles;

    // True when a tile of `layer` lies within one half cell of (x, y) on both axes.
    bool Touches(int x, int y, int layer) const;
    // True when a tile of `layer` sits exactly at (x, y).
    bool Has(int x, int y, int layer) const;
    // The tiles of one layer.
    std::vector<Tile> Layer(int layer) const;
    // The highest layer in use, -1 when empty.
    int TopLayer() const;
    // Moves every tile by `rows` half cells down.
    void ShiftRows(int rows);
    // The layout in slot order: bottom layer first, then top row first, left to right; 1-based cells.
    board::Layout ToLayout() const;
    // The same tiles as text, with and without a left-right flip, for spotting repeats.
    std::vector<int> Key(bool flipped) const;
};

}  // namespace layouts
