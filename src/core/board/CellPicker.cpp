/*
 * Keeps the shrinking list of cells that a re-placement draws from. Pick leaves the list
 * unchanged, so a caller follows it with Filter or Erase, or the same cell could be drawn again.
 */
#include "core/board/CellPicker.h"

#include <algorithm>

#include "core/board/FreeRule.h"

namespace board {

void CellPicker::Reset(int first, int last)
{
    cells_.clear();
    for (int cell = first; cell <= last; ++cell) cells_.push_back(cell);
}

void CellPicker::Assign(std::vector<int> cells)
{
    cells_ = std::move(cells);
}

std::optional<int> CellPicker::Pick(const RandomRange& random) const
{
    // Draw's upper bound is exclusive, so an empty list would leave it no index to return.
    if (cells_.empty()) return std::nullopt;
    return cells_[Draw(random, 0, static_cast<int>(cells_.size()))];
}

void CellPicker::Filter(int cell)
{
    std::erase_if(cells_, [cell](int other) { return rule::FilterRemoves(cell, other); });
}

void CellPicker::Erase(int cell)
{
    std::erase(cells_, cell);
}

}  // namespace board
