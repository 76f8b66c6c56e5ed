#pragma once
#include <string>

// Starting a campaign level the way the map does it: what a tap on the level's button and on its
// start pop-up's play button would do. The driver's `level N` and the `--level N` option use it,
// and so will the map's start pop-up.
class LevelStart {
public:
    // Selects real level `level`, shown as `shown` (a faker level's own number; 0: the real
    // one), prepares its board and runs the loading screen towards the play screen. Refuses
    // (false, `why` set, nothing changed) a level outside 1..Config.MaxLevel, a missing or
    // damaged layout, or a scene without its components.
    static bool StartCampaignLevel(int level, std::string* why = nullptr, int shown = 0);
};
