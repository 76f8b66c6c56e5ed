#include "core/board/Board.h"

#include <algorithm>

namespace board {

std::optional<Board::Hint> Board::FindHint(int& curShowHint) const
{
    const std::vector<int>& free = listCardCanClick_;
    if (curShowHint >= static_cast<int>(free.size()) - 1) curShowHint = -1;

    // A candidate is a free tile whose face came earlier in the list; the walk stops at the first
    // one past the last hint, and otherwise falls back to the last one it passed over.
    std::vector<int> seen;
    int chosen = -1;
    int fallback = -1;
    for (int i = 0; i < static_cast<int>(free.size()); ++i) {
        int face = cards_[free[i]].CardIndex;
        if (std::find(seen.begin(), seen.end(), face) == seen.end()) {
            seen.push_back(face);
            continue;
        }
        if (i > curShowHint) {
            chosen = i;
            curShowHint = i;
            break;
        }
        fallback = i;
    }
    if (chosen < 0) chosen = fallback;
    if (chosen < 0) return std::nullopt;

    int face = cards_[free[chosen]].CardIndex;
    auto partner = std::find_if(free.begin(), free.end(), [&](int id) { return cards_[id].CardIndex == face; });
    curShowHint += 1;
    return Hint{.chosen = free[chosen], .partner = *partner};
}

}  // namespace board
