/*
 * Keeps the player's level choice and looks up real levels on top of the stored preferences. Awake
 * publishes the object as `instance` and fills in absent entries, while the lives calls pass
 * straight on to the lives clock. RealLevelOf hands numbers above the highest real level to
 * RealLevelOfFaker, whose random draw is stored so that the answer repeats. Both are static and
 * use fixed limits while there is no instance.
 */
#include "core/PuzzleMatchManager.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/LivesClock.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"

using engine::Preferences;

namespace {

constexpr const char* LivesKey = lives::CountKey;
constexpr const char* NextLevelKey = "next_level";

}  // namespace

void PuzzleMatchManager::Awake()
{
    instance = this;
    struct Default {
        const char* key;
        int value;
    };
    static constexpr Default defaults[] = {
        {.key = LivesKey, .value = 5},
        {.key = "num_coins", .value = 1000},
        {.key = "sound_enabled", .value = 1},
        {.key = "music_enabled", .value = 1},
        {.key = "notifications_enabled", .value = 1},
    };
    for (const Default& entry : defaults)
        if (!Preferences::HasKey(entry.key)) Preferences::SetInt(entry.key, entry.value);
}

void PuzzleMatchManager::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

std::string PuzzleMatchManager::DescribeJson() const
{
    nlohmann::json state = {
        {"lastSelectedFakerLevel", lastSelectedFakerLevel},
        {"lastSelectedLevel", lastSelectedLevel},
        {"unlockedNextLevel", unlockedNextLevel},
        {"netMaxLevel", netMaxLevel},
        {"currCPTime", currCPTime},
    };
    return state.dump();
}

int PuzzleMatchManager::GetLives()
{
    return lives::Refresh();
}

void PuzzleMatchManager::RemoveLife()
{
    lives::SpendOne();
}

void PuzzleMatchManager::SetMaxLevel(int v)
{
    // Widened so a damaged frontier near INT_MIN cannot overflow.
    int64_t frontierBefore = int64_t{Preferences::GetInt(NextLevelKey, 0)} - 1;
    // With "next_level" at 8, a `v` of 5 gives 7 and a `v` of 9 gives 9.
    netMaxLevel = static_cast<int>(std::max<int64_t>(v, frontierBefore));
}

bool PuzzleMatchManager::canCreatRedEnvelope()
{
    // Strictly below: with netMaxLevel 7, level 7 answers false and level 8 true.
    return netMaxLevel < lastSelectedFakerLevel;
}

std::string PuzzleMatchManager::GetRewardName(int type)
{
    switch (type) {
        case 0:
            return "提示";
        case 1:
            return "重新排列";
        default:
            return "";
    }
}

int PuzzleMatchManager::RealLevelOfFaker(int levelNum)
{
    PuzzleMatchManager* match = instance;
    const int maxLevel = match ? match->gameMaxLevel : 600;
    const int minRandom = match ? match->gameMinRandomLevel : 100;
    const std::string key = FakerLevelKeyPrefix + std::to_string(levelNum);
    if (engine::Preferences::HasKey(key)) {
        int stored = engine::Preferences::GetInt(key, 0);
        // Accepts any real level, also one below the lowest that a draw gives: with the defaults
        // 50 is kept, while 0 or 601 is drawn again.
        if (stored >= 1 && stored <= maxLevel) return stored;
        // A damaged entry would point the round at a layout that does not exist.
        engine::Log::Warning("PuzzleMatchManager: " + key + " holds " + std::to_string(stored) +
                             ", not a real level; drawing a new one");
    }
    int real = engine::Random::Range(minRandom, maxLevel);
    engine::Preferences::SetInt(key, real);
    return real;
}

int PuzzleMatchManager::RealLevelOf(int shown)
{
    const int maxLevel = instance ? instance->gameMaxLevel : 600;
    // With the default limit 600 plays itself and 601 goes to the stored draw.
    return shown > maxLevel ? RealLevelOfFaker(shown) : shown;
}
