/*
 * Gives the music-player facade empty bodies, so calls link and return without touching any audio.
 */
#include "progression/PTMusicPlayer.h"

void PTMusicPlayer::ChangeMusicPath(const std::string& /*path*/) {}
void PTMusicPlayer::PlayAudio() {}
void PTMusicPlayer::StopAudio() {}
void PTMusicPlayer::PauseAudio() {}
void PTMusicPlayer::ResumeAudio() {}
void PTMusicPlayer::SetVolume(float /*volume*/) {}
