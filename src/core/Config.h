#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"

// Fixed game settings set on the component in the scene: how many campaign levels exist and how
// they are grouped, and the hint gifts. Reached through `instance` while the scene lives.
class Config : public engine::Component {
public:
    static inline Config* instance = nullptr;

    int MaxLevel = 600;                // campaign levels; sizes the progress string and the layout loading
    int LevelPerMap = 60;              // levels per map page
    std::vector<std::string> MapName;  // world names, one per 60 levels
    std::vector<int> GiftPerDay;       // hints given on each day of the daily-gift ladder
    int BoxGift = 1;                   // hints from the home-screen gift box
    int VideosGift = 1;                // hints for a watched rewarded video

    // Becomes the instance.
    void Awake() override;
    // Stops being the instance when it still is.
    void OnDestroy() override;
};
