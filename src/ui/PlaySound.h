#pragma once
#include <string>

// Plays sound effect `id` (a SoundManager::SoundIngame id): the one way every screen plays an
// effect. Silence when there is no sound manager (a scene without sound, a test).
void PlaySound(int id);

// The small static sound utility kept for its callers: effects by name or by id.
class PlaySound {
public:
    // Plays effect 0 whatever the name.
    static void Play(const std::string& soundName);
    // Plays effect `type` (a SoundManager::SoundIngame id).
    static void PlayType(int type);
};
