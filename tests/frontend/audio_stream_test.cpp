// Background music streams from its file instead of being held decoded; effects stay decoded.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/Audio.h"
#include "engine/sdl/MixerAudioDevice.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Clip(const char* name)
{
    return std::make_shared<AudioClip>(
        AudioClip{std::string("Sounds/") + name, MAHJONG_BIN_DIR "/gen/Sounds/" + std::string(name) + ".wav", 0});
}

TEST(MixerDevice, LongLoopsStreamOneAtATimeEffectsStayDecoded)
{
    sdl::MixerAudioDevice device;
    if (!device.open()) GTEST_SKIP() << "no audio device, not even a dummy one";
    auto map = Clip("Bgm_LevelScene"), play = Clip("Bgm_GameScene1"), click = Clip("Click");

    device.Play(1, map, 0.8f, true);
    EXPECT_EQ(device.streamingVoice(), 1);
    EXPECT_EQ(device.decodedClips(), 0u) << "music is not decoded whole";
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), int(0.8f * MIX_MAX_VOLUME + 0.5f));

    device.SetVolume(1, 0);  // muting
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    device.Pause(1, true);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    device.Pause(1, false);
    EXPECT_EQ(Mix_PausedMusic(), 0);

    // A short loop and an effect are decoded and mixed on channels beside the music.
    device.Play(2, click, 1, true);
    device.Play(3, click, 1, false);
    EXPECT_EQ(device.decodedClips(), 1u);
    EXPECT_EQ(device.streamingVoice(), 1);

    // Another voice's music takes over; stopping the first voice leaves it playing.
    device.Play(4, play, 1, true);
    EXPECT_EQ(device.streamingVoice(), 4);
    device.Stop(1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    // The same voice playing the music once, not looped, holds it decoded like any sound.
    device.Play(4, play, 1, false);
    EXPECT_EQ(device.streamingVoice(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(device.decodedClips(), 2u);

    device.Play(5, map, 1, true);
    device.Stop(5);
    EXPECT_EQ(device.streamingVoice(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
