#include "core/board/MatchHistory.h"

namespace board {

void MatchHistory::Push(int first, int second)
{
    first_.push_back(first);
    second_.push_back(second);
}

std::optional<std::pair<int, int>> MatchHistory::Pop()
{
    if (first_.empty() || second_.empty()) return std::nullopt;
    std::pair<int, int> match{first_.back(), second_.back()};
    first_.pop_back();
    second_.pop_back();
    return match;
}

void MatchHistory::Clear()
{
    first_.clear();
    second_.clear();
}

}  // namespace board
