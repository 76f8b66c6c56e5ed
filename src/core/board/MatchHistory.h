#pragma once
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace board {

// The undo history (FirstListCard / SecondListCard): entry i holds the selected and the second
// tile of the i-th match since the board was set up or last shuffled. No depth limit.
// Beside it, the matches undo took back, newest undone last, for redo: a new match empties them.
class MatchHistory {
public:
    // Records a new match; `first` is the tile selected first. The undone matches are dropped.
    void Push(int first, int second);
    // Takes the newest match off and keeps it for redo; nullopt when the history is empty.
    std::optional<std::pair<int, int>> Pop();
    // The match the next redo replays (the newest undone), or nullopt.
    std::optional<std::pair<int, int>> PeekRedo() const;
    // Moves the newest undone match back onto the history; nullopt when there is none.
    std::optional<std::pair<int, int>> Redo();
    // Forgets the undone matches only.
    void ClearRedo() { redo_.clear(); }
    // Empties both the history and the undone matches (board set-up, shuffle).
    void Clear();
    size_t Depth() const { return first_.size(); }
    size_t RedoDepth() const { return redo_.size(); }
    const std::vector<int>& FirstListCard() const { return first_; }
    const std::vector<int>& SecondListCard() const { return second_; }
    // The undone matches, oldest undone first (the next redo is the last).
    const std::vector<std::pair<int, int>>& Undone() const { return redo_; }
    // Replaces everything (a stored round read back).
    void Assign(const std::vector<std::pair<int, int>>& matches, const std::vector<std::pair<int, int>>& undone);

private:
    std::vector<int> first_, second_;
    std::vector<std::pair<int, int>> redo_;
};

}  // namespace board
