#pragma once
#include <string>

// A small static way to play effects by name or by id, through the sound manager.
class PlaySound {
public:
    // Plays effect 0 whatever the name.
    static void Play(const std::string& soundName);
    // Plays effect `type` (a SoundManager::SoundIngame id).
    static void PlayType(int type);
};
