#pragma once
#include <string>

// The native music-player facade of the phone build. On this platform its operations have no
// effect, and nothing in the game calls them.
class PTMusicPlayer {
public:
    // Would point the native player at a music file.
    static void ChangeMusicPath(const std::string& path);
    // Would start, stop, pause and resume the native player.
    static void PlayAudio();
    static void StopAudio();
    static void PauseAudio();
    static void ResumeAudio();
    // Would set the native player's volume.
    static void SetVolume(float volume);
};
