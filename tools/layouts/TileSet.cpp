/*
 * Keeps a board as a flat, unordered list of tiles and answers questions about it by scanning that
 * list. Steps that need an order, ToLayout and Key, sort a copy, so the order of the list itself
 * carries no meaning.
 */
#include "TileSet.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace layouts {

namespace {

// Half cells across the grid, minus one: a flip maps column c to Mirror - c.
constexpr int Mirror = 18;

}  // namespace

bool TileSet::Touches(int x, int y, int layer) const
{
    return std::any_of(tiles.begin(), tiles.end(), [&](const Tile& tile) {
        return tile.z == layer && std::abs(tile.x - x) <= 1 && std::abs(tile.y - y) <= 1;
    });
}

bool TileSet::Has(int x, int y, int layer) const
{
    return std::any_of(tiles.begin(), tiles.end(),
                       [&](const Tile& tile) { return tile.z == layer && tile.x == x && tile.y == y; });
}

std::vector<Tile> TileSet::Layer(int layer) const
{
    std::vector<Tile> found;
    for (const Tile& tile : tiles)
        if (tile.z == layer) found.push_back(tile);
    return found;
}

int TileSet::TopLayer() const
{
    int top = -1;
    for (const Tile& tile : tiles) top = std::max(top, tile.z);
    return top;
}

void TileSet::ShiftRows(int rows)
{
    for (Tile& tile : tiles) tile.y += rows;
}

board::Layout TileSet::ToLayout() const
{
    std::vector<Tile> ordered = tiles;
    std::sort(ordered.begin(), ordered.end(),
              [](const Tile& a, const Tile& b) { return std::tie(a.z, a.y, a.x) < std::tie(b.z, b.y, b.x); });
    board::Layout layout;
    for (const Tile& tile : ordered) {
        layout.x.push_back(tile.x + 1);
        layout.y.push_back(tile.y + 1);
        layout.z.push_back(tile.z);
    }
    return layout;
}

// Heights are taken relative to the topmost tile, so boards that differ only by a vertical shift
// share a key, while a sideways shift gives a different one.
std::vector<int> TileSet::Key(bool flipped) const
{
    int top = 1 << 20;
    for (const Tile& tile : tiles) top = std::min(top, tile.y);
    std::vector<std::tuple<int, int, int>> cells;
    // Flipping maps column 4 to 14 and leaves the axis, column 9, in place. It has to happen
    // before the sort, or a flipped board would not match its unflipped twin.
    for (const Tile& tile : tiles) cells.emplace_back(tile.z, tile.y - top, flipped ? Mirror - tile.x : tile.x);
    std::sort(cells.begin(), cells.end());
    std::vector<int> key;
    for (const auto& [z, y, x] : cells) key.insert(key.end(), {z, y, x});
    return key;
}

}  // namespace layouts
