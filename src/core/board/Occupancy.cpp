/*
 * Tracks which cells are taken on each layer by updating a position list and a count grid side by
 * side. Add and Remove change the list first and then pass the same step to Count, which keeps
 * both views in agreement. A position added twice counts 2, so it stays taken until both are
 * removed.
 */
#include "core/board/Occupancy.h"

#include <algorithm>

namespace board {

void Occupancy::Rebuild(std::vector<std::vector<int>> positionsPerLayer)
{
    lists_ = std::move(positionsPerLayer);
    // Grids start empty and grow in Count as positions arrive.
    counts_.assign(lists_.size(), {});
    for (size_t layer = 0; layer < lists_.size(); ++layer)
        for (int position : lists_[layer]) Count(static_cast<int>(layer), position, 1);
}

void Occupancy::Add(int layer, int position)
{
    if (layer < 0) return;
    if (static_cast<size_t>(layer) >= lists_.size()) {
        lists_.resize(layer + 1);
        counts_.resize(layer + 1);
    }
    lists_[layer].push_back(position);
    Count(layer, position, 1);
}

void Occupancy::Remove(int layer, int position)
{
    if (layer < 0 || static_cast<size_t>(layer) >= lists_.size()) return;
    std::vector<int>& list = lists_[layer];
    auto found = std::find(list.begin(), list.end(), position);
    // Leaving here keeps the unsigned count from being lowered for a tile that was never listed.
    if (found == list.end()) return;
    list.erase(found);
    Count(layer, position, -1);
}

void Occupancy::Count(int layer, int position, int delta)
{
    // Negative cells never come from a layout; they stay in the list but no rule can see them.
    if (position < 0) return;
    std::vector<uint16_t>& grid = counts_[layer];
    // Position 7 on a grid of 3 cells grows it to 8.
    if (static_cast<size_t>(position) >= grid.size()) grid.resize(position + 1, 0);
    grid[position] = static_cast<uint16_t>(grid[position] + delta);
}

}  // namespace board
