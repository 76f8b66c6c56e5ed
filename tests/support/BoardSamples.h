#pragma once
// Layouts and random sources shared by the board tests and benchmarks.
#include <memory>
#include <random>
#include <vector>

#include "core/board/Layout.h"

namespace board::samples {

struct Slot {
    int x, y, z;
};

inline Layout ToLayout(const std::vector<Slot>& slots)
{
    Layout layout;
    for (const Slot& slot : slots) {
        layout.x.push_back(slot.x);
        layout.y.push_back(slot.y);
        layout.z.push_back(slot.z);
    }
    return layout;
}

// Always the low end: slot i of a deal receives tile i, so tests know every tile's face and cell.
inline RandomRange FirstAlways()
{
    return [](int min, int) { return min; };
}

// A reproducible uniform source; the generator lives in the returned function.
inline RandomRange Seeded(unsigned seed)
{
    auto generator = std::make_shared<std::mt19937>(seed);
    return [generator](int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(*generator);
    };
}

// A grid of `columns` x `rows` tiles on `layer`, side by side from (x, y).
inline void AddBlock(std::vector<Slot>& slots, int x, int y, int columns, int rows, int layer)
{
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) slots.push_back({x + 2 * column, y + 2 * row, layer});
}

// A turtle-like 144-tile board on five layers: a 10 x 8 base, then 8 x 5, 4 x 4 (half a row
// lower), 3 x 2 and a top pair.
inline Layout Pyramid144()
{
    std::vector<Slot> slots;
    AddBlock(slots, 1, 1, 10, 8, 0);
    AddBlock(slots, 3, 3, 8, 5, 1);
    AddBlock(slots, 7, 4, 4, 4, 2);
    AddBlock(slots, 8, 6, 3, 2, 3);
    AddBlock(slots, 9, 7, 2, 1, 4);
    return ToLayout(slots);
}

// Three towers of four tiles each on a two-tile-wide base row.
inline Layout Towers()
{
    std::vector<Slot> slots;
    AddBlock(slots, 2, 2, 6, 1, 0);
    for (int tower = 0; tower < 3; ++tower)
        for (int layer = 1; layer <= 4; ++layer) slots.push_back({3 + 4 * tower, 2, layer});
    return ToLayout(slots);
}

}  // namespace board::samples
