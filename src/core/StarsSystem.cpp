/*
 * Keeps each level's best star count and the running total in the preferences, and tells
 * subscribers the new total after a raise.
 */
#include "core/StarsSystem.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/Event.h"
#include "engine/Preferences.h"

using engine::Preferences;

void StarsSystem::AddStar(int level, int num)
{
    const std::string levelKey = LevelKeyPrefix + std::to_string(level);
    int old = Preferences::GetInt(levelKey, 0);
    // An absent level reads as 0, so a first result of 0 stars also ends here, with nothing
    // written and nobody told.
    if (old >= num) return;
    Preferences::SetInt(levelKey, num);
    // Only the gain counts: going from 1 star to 3 adds 2. The 64-bit sum cannot overflow before
    // the clamp.
    int64_t total = int64_t{Preferences::GetInt(TotalKey, 0)} + num - old;
    int stored = static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
    Preferences::SetInt(TotalKey, stored);
    // A subscriber may unsubscribe while it is told.
    auto subscribers = onCoinsUpdated;
    for (auto& subscriber : subscribers) {
        auto& callback = subscriber.second;
        engine::GuardedCall("StarsSystem.onCoinsUpdated", [&] { callback(stored); });
    }
}

int StarsSystem::Subscribe(std::function<void(int)> callback)
{
    int token = nextToken_++;
    onCoinsUpdated.emplace_back(token, std::move(callback));
    return token;
}

void StarsSystem::Unsubscribe(int token)
{
    std::erase_if(onCoinsUpdated, [token](const auto& entry) { return entry.first == token; });
}
