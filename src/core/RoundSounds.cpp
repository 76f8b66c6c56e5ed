/*
 * Looks the sound manager up afresh on each click, so no pointer is kept that could go stale.
 */
#include "core/RoundSounds.h"

#include "ui/SoundManager.h"

namespace roundkit {

void PlayClick()
{
    if (SoundManager::instance) SoundManager::instance->SoundOn(SoundManager::Click);
}

void PlayButtonPop()
{
    if (SoundManager::instance) SoundManager::instance->SoundOn(SoundManager::PlayGameBtn);
}

}  // namespace roundkit
