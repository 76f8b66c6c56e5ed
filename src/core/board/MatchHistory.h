#pragma once
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace board {

// The undo history (FirstListCard / SecondListCard): entry i holds the selected and the second
// tile of the i-th match since the board was set up or last shuffled. No depth limit.
class MatchHistory {
public:
    // Records a match; `first` is the tile selected first.
    void Push(int first, int second);
    // Takes the newest match off; nullopt when the history is empty.
    std::optional<std::pair<int, int>> Pop();
    void Clear();
    size_t Depth() const { return first_.size(); }
    const std::vector<int>& FirstListCard() const { return first_; }
    const std::vector<int>& SecondListCard() const { return second_; }

private:
    std::vector<int> first_, second_;
};

}  // namespace board
