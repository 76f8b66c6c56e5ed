#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}

// The player's lives where a round is chosen (the map, a level's start pop-up): the count, and
// the wait for the next life or that the set is full. Follows the wall clock second by second.
class LivesBadge : public engine::Cloneable<LivesBadge> {
public:
    engine::Text* count = nullptr;  // "4"
    engine::Text* wait = nullptr;   // "Next life 12:34" or "Full"

    // The wait line in the game's language: `seconds` to the next life, 0 for a full set.
    static std::string WaitText(int seconds);

    // Shows the lives as they are now.
    void Refresh();
    void Start() override;
    // Refreshes when the wall clock has moved on to another second.
    void Update() override;
    std::string DescribeJson() const override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    int64_t shownSecond_ = -1;
};
