#pragma once

// The progress record of one campaign level, as stored in the "USER_DATA" string.
struct MapData {
    int Level = 0;       // 1-based level number
    int Star = 0;        // 0 until won, 1 after a win
    int Score = 0;       // best (lowest) clear time in whole seconds; 0: never cleared
    bool IsLock = true;  // true while the level cannot be played

    // A record of `level`; any nonzero `unlocked` flag unlocks it.
    MapData(int level, int unlocked, int star, int score);
    MapData() = default;

    bool operator==(const MapData&) const = default;
};
