/*
 * Keeps matches on an undo stack and a redo stack, moving the newest one between them. The undo
 * side is two parallel vectors, which every change must grow or shrink together so that one index
 * names both tiles of a match.
 */
#include "core/board/MatchHistory.h"

namespace board {

void MatchHistory::Push(int first, int second)
{
    first_.push_back(first);
    second_.push_back(second);
    // The undone matches followed on from a history that this match has now replaced.
    redo_.clear();
}

std::optional<std::pair<int, int>> MatchHistory::Pop()
{
    if (first_.empty() || second_.empty()) return std::nullopt;
    std::pair<int, int> match{first_.back(), second_.back()};
    first_.pop_back();
    second_.pop_back();
    redo_.push_back(match);
    return match;
}

std::optional<std::pair<int, int>> MatchHistory::PeekRedo() const
{
    if (redo_.empty()) return std::nullopt;
    return redo_.back();
}

std::optional<std::pair<int, int>> MatchHistory::Redo()
{
    if (redo_.empty()) return std::nullopt;
    std::pair<int, int> match = redo_.back();
    redo_.pop_back();
    // Appended directly, because Push would clear the undone matches that are still waiting.
    first_.push_back(match.first);
    second_.push_back(match.second);
    return match;
}

void MatchHistory::Clear()
{
    first_.clear();
    second_.clear();
    redo_.clear();
}

void MatchHistory::Assign(const std::vector<std::pair<int, int>>& matches,
                          const std::vector<std::pair<int, int>>& undone)
{
    first_.clear();
    second_.clear();
    for (const auto& [first, second] : matches) {
        first_.push_back(first);
        second_.push_back(second);
    }
    redo_ = undone;
}

}  // namespace board
