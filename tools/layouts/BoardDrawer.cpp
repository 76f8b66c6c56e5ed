/*
 * Builds a board from a recipe, one layer at a time, on a grid of half-tile steps where
 * side-by-side tiles are 2 apart. LatticeCells proposes positions and Inside keeps those within
 * the outline, which gives the bottom layer. DrawBoard then derives each further layer from the
 * one just added, by Erode, Offset or Rescale, so layers must be appended in order. Stacking ends
 * at maxLayers or at the first layer that comes out empty.
 */
#include "BoardDrawer.h"

#include <cstdlib>

#include "core/board/BoardFit.h"

namespace layouts {

namespace {

using G = board::BoardGeometry;

constexpr int Axis = 9;        // the column the boards are centred on
constexpr int RowsDrawn = 44;  // half-cell rows sampled; the board is moved into place later
constexpr int CentreRow = 22;

bool Inside(const Recipe& recipe, double scale, int x, int y)
{
    // Distances from the centre are measured in card sizes and divided by the outline's half
    // extents, so the shape is tested in its own units; a smaller scale pushes the same cell
    // further out.
    const double u = G::WidthPerCard * (x - Axis) / (recipe.radius * scale);
    const double v = G::HeightPerCard * (y - CentreRow) / (recipe.radius * scale * recipe.aspect);
    return recipe.shape->inside(u, v);
}

// The cells of one layer's lattice.
std::vector<Tile> LatticeCells(const Recipe& recipe, int layer)
{
    std::vector<Tile> cells;
    // Even x from 0 to 18 gives ten columns, odd x from 1 to 17 gives nine.
    const int columnParity = recipe.evenColumns ? 0 : 1;
    for (int x = 0; x <= 18; ++x) {
        // Counting from the axis keeps the shift mirrored: columns 7 and 11 move down by one, 5, 9
        // and 13 do not.
        const int columnShift = recipe.lattice == Lattice::Columns ? (std::abs(x - Axis) / 2) % 2 : 0;
        for (int row = 0; 2 * row + 1 < RowsDrawn; ++row) {
            const int parity = recipe.lattice == Lattice::Bricks ? (columnParity + row) % 2 : columnParity;
            if (x % 2 != parity) continue;
            cells.push_back({.x = x, .y = 2 * row + columnShift, .z = layer});
        }
    }
    return cells;
}

bool HasBeside(const TileSet& set, const Tile& tile, int dx)
{
    // The slack of one step lets neighbours shifted by half a tile count as well.
    for (int dy = -1; dy <= 1; ++dy)
        if (set.Has(tile.x + dx, tile.y + dy, tile.z)) return true;
    return false;
}

bool HasAboveBelow(const TileSet& set, const Tile& tile, int dy)
{
    for (int dx = -1; dx <= 1; ++dx)
        if (set.Has(tile.x + dx, tile.y + dy, tile.z)) return true;
    return false;
}

// Puts a tile squarely on each one that has neighbours, so the rim drops away: a ridge row at x =
// 1, 3, 5, 7, 9 carries 3, 5, 7 and then only 5. Without `vertical` the top and bottom rows
// survive.
std::vector<Tile> Erode(const TileSet& set, int below, bool vertical)
{
    std::vector<Tile> next;
    for (const Tile& tile : set.Layer(below)) {
        if (!HasBeside(set, tile, -2) || !HasBeside(set, tile, 2)) continue;
        if (vertical && (!HasAboveBelow(set, tile, -2) || !HasAboveBelow(set, tile, 2))) continue;
        next.push_back({.x = tile.x, .y = tile.y, .z = below + 1});
    }
    return next;
}

// Tiles over the middle of three or four supports; none when they would overlap each other.
std::vector<Tile> Offset(const TileSet& set, int below)
{
    std::vector<Tile> next;
    for (const Tile& tile : set.Layer(below)) {
        // In a plain grid the tiles (1, 0), (3, 0), (1, 2) and (3, 2) all support the candidate
        // (2, 1).
        const Tile candidate{.x = tile.x + 1, .y = tile.y + 1, .z = below + 1};
        int supports = 0;
        for (const Tile& other : set.Layer(below))
            if (std::abs(other.x - candidate.x) <= 1 && std::abs(other.y - candidate.y) <= 1) ++supports;
        if (supports >= 3) next.push_back(candidate);
    }
    for (std::size_t i = 0; i < next.size(); ++i)
        for (std::size_t j = i + 1; j < next.size(); ++j)
            if (std::abs(next[i].x - next[j].x) < 2 && std::abs(next[i].y - next[j].y) < 2) return {};
    return next;
}

std::vector<Tile> Rescale(const Recipe& recipe, const TileSet& set, int below)
{
    std::vector<Tile> next;
    const double scale = 1 - 0.2 * (below + 1);
    // The outline shrinks to 0.8, 0.6, 0.4 and 0.2; the next scale would be zero, which Inside
    // would divide by.
    if (scale <= 0.1) return next;
    for (const Tile& cell : LatticeCells(recipe, below + 1))
        if (Inside(recipe, scale, cell.x, cell.y) && set.Touches(cell.x, cell.y, below)) next.push_back(cell);
    return next;
}

}  // namespace

TileSet DrawBoard(const Recipe& recipe)
{
    TileSet set;
    for (const Tile& cell : LatticeCells(recipe, 0))
        if (Inside(recipe, 1.0, cell.x, cell.y)) set.tiles.push_back(cell);
    for (int below = 0; below + 1 < recipe.maxLayers; ++below) {
        std::vector<Tile> next;
        switch (recipe.stacking) {
            case Stacking::Pyramid:
                next = Erode(set, below, true);
                break;
            case Stacking::Ridge:
                next = Erode(set, below, false);
                break;
            case Stacking::Offset:
                next = Offset(set, below);
                // Where no offset layer is possible, this layer is stacked as a pyramid, and the
                // next one tries the offset again.
                if (next.empty()) next = Erode(set, below, true);
                break;
            case Stacking::Rescale:
                next = Rescale(recipe, set, below);
                break;
        }
        if (next.empty()) break;
        set.tiles.insert(set.tiles.end(), next.begin(), next.end());
    }
    return set;
}

}  // namespace layouts
