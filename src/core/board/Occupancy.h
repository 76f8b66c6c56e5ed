#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace board {

// The cells each layer still holds (CardPerLayerIndex), kept twice: as the game's lists and as a
// per-layer count grid, so the free-tile update asks "is this cell taken" without scanning lists.
class Occupancy {
public:
    // Replaces everything with one list per entry of `positionsPerLayer`.
    void Rebuild(std::vector<std::vector<int>> positionsPerLayer);
    // Appends `position` to the list of `layer`, adding empty lists below it when missing.
    void Add(int layer, int position);
    // Removes the first `position` from the list of `layer`; nothing when it is not there.
    void Remove(int layer, int position);
    // Whether `layer` has a list holding `position`; false for missing layers and cells off the grid.
    bool Has(int layer, int position) const
    {
        if (layer < 0 || static_cast<size_t>(layer) >= counts_.size()) return false;
        const std::vector<uint16_t>& grid = counts_[layer];
        return static_cast<size_t>(position) < grid.size() && grid[position] != 0;
    }
    // Number of layer lists.
    size_t LayerLists() const { return lists_.size(); }
    const std::vector<std::vector<int>>& Lists() const { return lists_; }

private:
    void Count(int layer, int position, int delta);

    std::vector<std::vector<int>> lists_;
    std::vector<std::vector<uint16_t>> counts_;  // per layer, tiles per cell
};

}  // namespace board
