#pragma once
#include <string>

#include "core/StarsSystem.h"
#include "engine/Component.h"

class BaseScene;

// The level-selection state of the campaign map and its win path, the star store, the lives
// counter and the ended-round counter of the round-end interstitial. Reached through `instance`.
class PuzzleMatchManager : public engine::Component {
public:
    static inline PuzzleMatchManager* instance = nullptr;

    StarsSystem stars;
    StarsSystem* StartSystem = &stars;  // the star store
    ::BaseScene* BaseScene = nullptr;   // the main scene's pop-up host, set in the scene
    int lastSelectedFakerLevel = 0;     // displayed number of the level whose start pop-up opened last
    int lastSelectedLevel = 0;          // real number of the level started last
    bool unlockedNextLevel = false;     // the last win moved the frontier
    int gameMaxLevel = 600;             // highest real level
    int gameMinRandomLevel = 100;       // lowest real level a faker level may map to
    int netMaxLevel = 0;                // see SetMaxLevel
    int currCPTime = 0;                 // rounds ended since the last round-end interstitial
    int wheelCount = 5;                 // lucky-wheel spins left today (the wheel reads and spends it)

    // Becomes the instance and stores the defaults of absent keys, each on its own, in the order
    // "num_lives" 5, "num_coins" 1000, "sound_enabled" 1, "music_enabled" 1, "notifications_enabled" 1.
    void Awake() override;
    // Stops being the instance when it still is.
    void OnDestroy() override;
    // The level-selection fields, for the driver.
    std::string DescribeJson() const override;

    // "num_lives", 0 when absent, after the lives due by now came back (LivesClock).
    int GetLives();
    // Spends one life; never below 0. Spent from a full set, the wait for the next one starts.
    void RemoveLife();
    // netMaxLevel = the larger of `v` and "next_level" - 1.
    void SetMaxLevel(int v);
    // True when the level whose pop-up opened last lies beyond netMaxLevel.
    bool canCreatRedEnvelope();
    // The real level that faker level `levelNum` plays: the one stored under "PlayerFakerLevel" +
    // `levelNum`, or, when absent or not a real level, one drawn from gameMinRandomLevel up to
    // gameMaxLevel - 1 and stored there, so the faker level keeps it for good.
    static int RealLevelOfFaker(int levelNum);
    // The real level that displayed level `shown` plays: itself up to gameMaxLevel, past it
    // RealLevelOfFaker.
    static int RealLevelOf(int shown);
    static inline const char* FakerLevelKeyPrefix = "PlayerFakerLevel";

    // "提示" for 0 (hint), "重新排列" for 1 (shuffle), empty otherwise.
    std::string GetRewardName(int type);
};
