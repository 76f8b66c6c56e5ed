/*
 * Plays a board through at random, taking pairs of free tiles regardless of their faces, to see
 * whether it can be emptied. CanClear flattens the layout into slots once, and ClearOnce plays
 * each attempt on its own copy, asking Free again after every pair. The shared random generator
 * moves on between attempts, so they take different orders.
 */
#include "ClearCheck.h"

#include <algorithm>
#include <array>
#include <vector>

namespace layouts {

namespace {

constexpr int Width = 20;  // cells per row of the game's grid
constexpr int LayerContainers = 5;

struct Slot {
    int position, layer;
    bool onBoard;
};

bool Occupied(const std::vector<Slot>& slots, int position, int layer)
{
    return std::any_of(slots.begin(), slots.end(), [&](const Slot& slot) {
        return slot.onBoard && slot.layer == layer && slot.position == position;
    });
}

bool Free(const std::vector<Slot>& slots, const Slot& tile)
{
    static constexpr std::array<int, 9> Around = {0,         1,         -1,         Width,     -Width,
                                                  Width + 1, Width - 1, -Width + 1, -Width - 1};
    // A tile spans two cells each way, so one on a higher layer covers this tile when it is at
    // most one cell off in both directions.
    for (int layer = tile.layer + 1; layer < LayerContainers; ++layer)
        for (int offset : Around)
            if (Occupied(slots, tile.position + offset, layer)) return false;
    const int column = tile.position % Width;
    const auto any = [&](int first, int second, int third) {
        return Occupied(slots, first, tile.layer) || Occupied(slots, second, tile.layer) ||
               Occupied(slots, third, tile.layer);
    };
    const int p = tile.position;
    // The column guards keep p + 2 and p - 2 from wrapping into another row: from column 18, p + 2
    // would be column 0 of the next.
    const bool right = column <= 17 && any(p + 2, p + 2 + Width, p + 2 - Width);
    const bool left = column >= 3 && any(p - 2, p - 2 + Width, p - 2 - Width);
    return !(right && left);
}

bool ClearOnce(std::vector<Slot> slots, std::mt19937& random)
{
    std::size_t left = slots.size();
    while (left > 0) {
        std::vector<std::pair<double, std::size_t>> free;
        std::uniform_real_distribution<double> noise(0, 1);
        // Noise stays below 1, so it shuffles tiles within a layer but does not lift one above a
        // higher layer.
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i].onBoard && Free(slots, slots[i])) free.emplace_back(slots[i].layer + noise(random), i);
        // This also ends an odd count: the last single tile fails here, before `left` could drop
        // below zero.
        if (free.size() < 2) return false;
        std::partial_sort(free.begin(), free.begin() + 2, free.end(), std::greater<>());
        slots[free[0].second].onBoard = false;
        slots[free[1].second].onBoard = false;
        left -= 2;
    }
    return true;
}

}  // namespace

bool CanClear(const board::Layout& layout, std::mt19937& random, int attempts)
{
    std::vector<Slot> slots;
    // Layout columns and rows count from 1, so x = 3, y = 2 becomes position 22.
    for (std::size_t i = 0; i < layout.x.size(); ++i)
        slots.push_back(
            {.position = (layout.y[i] - 1) * Width + (layout.x[i] - 1), .layer = layout.z[i], .onBoard = true});
    for (int attempt = 0; attempt < attempts; ++attempt)
        if (ClearOnce(slots, random)) return true;
    // False means only that none of the attempts succeeded, not that the board cannot be cleared.
    return false;
}

}  // namespace layouts
