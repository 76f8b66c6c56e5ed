/*
 * Hands boosters held in the preferences to the round: all held hints go to the scene manager at
 * once and their count drops to zero, while shuffles are spent singly. Without a scene manager the
 * hints stay held.
 */
#include "core/HeldBoosters.h"

#include "core/SceneManager.h"
#include "engine/Preferences.h"

namespace heldboosters {

int MoveHintsToRound()
{
    const std::string key = CountKey(kHint);
    const int held = engine::Preferences::GetInt(key, 0);
    if (held <= 0 || !SceneManager::instance) return 0;
    SceneManager::instance->AddHint(held);
    engine::Preferences::SetInt(key, 0);
    return held;
}

bool SpendShuffle()
{
    const std::string key = CountKey(kShuffle);
    const int held = engine::Preferences::GetInt(key, 0);
    if (held <= 0) return false;
    engine::Preferences::SetInt(key, held - 1);
    return true;
}

}  // namespace heldboosters
