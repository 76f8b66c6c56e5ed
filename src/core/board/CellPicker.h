#pragma once
#include <optional>
#include <vector>

#include "core/board/Random.h"

namespace board {

// The candidate cells of the re-placement (indexPerLayer). Drawing a cell and filtering it takes
// it out together with every cell a tile there would overlap, so the drawn cells never overlap.
class CellPicker {
public:
    // The cells first..last in order (ResetIndexPerLayer fills 1..225).
    void Reset(int first, int last);
    // Exactly `cells`, in that order (used to stack tiles on cells already taken).
    void Assign(std::vector<int> cells);
    // A cell at a uniformly drawn index, left in place; nullopt once no cell is left.
    std::optional<int> Pick(const RandomRange& random) const;
    // FilterListIndex: removes `cell` and its neighbours.
    void Filter(int cell);
    // Removes `cell` alone.
    void Erase(int cell);
    bool Empty() const { return cells_.empty(); }
    const std::vector<int>& Cells() const { return cells_; }

private:
    std::vector<int> cells_;
};

}  // namespace board
