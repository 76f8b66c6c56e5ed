/*
 * Checks AudioSource from two sides: the calls that reach a RecordingAudioDevice and the state the
 * source itself reports. The fixture makes its own device the current one, so sources built by
 * MakeSource play into it and the recorded calls pile up over one test. Playback length is
 * measured by stepping the engine a counted number of frames. The last test runs without the
 * fixture because it swaps the current device itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RecordingAudioDevice.h"
#include "engine/Time.h"
#include "support/EngineRoot.h"

using namespace engine;
using Kind = RecordingAudioDevice::Call::Kind;

namespace {

class WidgetsAudio : public EngineRoot {
protected:
    void SetUp() override
    {
        EngineRoot::SetUp();
        AudioDevice::SetCurrent(&device_);
    }
    void TearDown() override
    {
        EngineRoot::TearDown();  // destroys the sources while the device still exists
        AudioDevice::SetCurrent(nullptr);
    }
    AudioSource* MakeSource(float length)
    {
        auto* source = GameObject::Create("Sfx")->AddComponent<AudioSource>();
        source->clip = std::make_shared<AudioClip>(AudioClip{"Sounds/match", "", length});
        return source;
    }
    // A member, not a local of the test body, so it still exists when TearDown destroys the
    // sources. Each test gets a fresh fixture and so starts with no recorded calls.
    RecordingAudioDevice device_;
};

TEST_F(WidgetsAudio, PlayingFollowsTheClipLengthOnRealTime)
{
    AudioSource* source = MakeSource(1.0f);
    source->SetVolume(0.5f);
    source->Play();
    ASSERT_EQ(device_.calls().size(), 1u);
    const auto& play = device_.calls()[0];
    EXPECT_EQ(play.kind, Kind::Play);
    EXPECT_EQ(play.clip, "Sounds/match");
    EXPECT_FLOAT_EQ(play.volume, 0.5f);
    EXPECT_FALSE(play.loop);
    EXPECT_EQ(source->playCount(), 1);

    Time::SetTimeScale(0);  // a paused game still hears its sounds end
    Engine::StepFrames(30);
    EXPECT_TRUE(source->isPlaying());
    // 61 frames in total, just past the 60 that fill a 1 second clip, so rounding in the summed
    // time cannot decide the result.
    Engine::StepFrames(31);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    Engine::StepFrames(300);
    EXPECT_TRUE(source->isPlaying());
    // Counts calls to Play, not passes of the loop: 300 frames cover the clip five times and add
    // nothing.
    EXPECT_EQ(source->playCount(), 2);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device_.calls().back().kind, Kind::Stop);
}

TEST_F(WidgetsAudio, UnknownLengthCountsAsHalfASecond)
{
    AudioSource* source = MakeSource(0);
    source->Play();
    Engine::StepFrames(29);
    EXPECT_TRUE(source->isPlaying());
    Engine::StepFrames(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(WidgetsAudio, MuteAndVolumeReachThePlayingVoice)
{
    AudioSource* source = MakeSource(2);
    source->SetMute(true);
    source->Play();
    // A muted source still starts a voice, at volume 0, so unmuting has something to turn up.
    EXPECT_FLOAT_EQ(device_.calls().back().volume, 0);
    int voice = device_.calls().back().voice;
    source->SetMute(false);
    source->SetVolume(3);  // clamped
    auto volumes = device_.CallsOf(Kind::SetVolume);
    // One call for the unmute and one for the clamped volume, sent even though both carry 1. The
    // mute before Play sent none.
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[0].voice, voice);
    EXPECT_FLOAT_EQ(volumes[0].volume, 1);
    EXPECT_FLOAT_EQ(volumes[1].volume, 1);
    EXPECT_FLOAT_EQ(source->volume(), 1);
}

TEST_F(WidgetsAudio, PauseStopsTheClockAndOneShotsUseTheirOwnVoice)
{
    AudioSource* source = MakeSource(1);
    AudioSource* other = MakeSource(1);
    source->Play();
    other->Play();
    int voice = device_.calls()[0].voice;
    EXPECT_NE(voice, device_.calls()[1].voice);

    Engine::StepFrames(30);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Engine::StepFrames(120);
    source->UnPause();
    // 30 + 20 = 50 frames of playing, short of 60. Counting the 120 paused frames would have ended
    // the clip.
    Engine::StepFrames(20);
    EXPECT_TRUE(source->isPlaying()) << "time spent paused does not count";
    auto pauses = device_.CallsOf(Kind::Pause);
    // Pausing and resuming share one call kind and differ only in the paused flag.
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_TRUE(pauses[0].paused);
    EXPECT_FALSE(pauses[1].paused);

    auto bell = std::make_shared<AudioClip>(AudioClip{"Sounds/bell", "", 0.3f});
    source->SetVolume(0.8f);
    source->PlayOneShot(bell, 0.5f);
    const auto& shot = device_.calls().back();
    EXPECT_EQ(shot.clip, "Sounds/bell");
    EXPECT_NE(shot.voice, voice);
    // The shot's scale multiplies the source volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(shot.volume, 0.4f);
    EXPECT_EQ(source->playCount(), 1);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(WidgetsAudio, NoClipWarnsAndDestroyStops)
{
    Log::SetEcho(false);
    auto* silent = GameObject::Create("Silent")->AddComponent<AudioSource>();
    silent->Play();
    Log::SetEcho(true);
    EXPECT_TRUE(device_.calls().empty());
    EXPECT_FALSE(silent->isPlaying());

    AudioSource* source = MakeSource(5);
    source->playOnAwake = true;
    // playOnAwake was set after the component was added, which is early enough because Start runs
    // in this step.
    Engine::Step(1 / 60.f);  // Start plays it
    ASSERT_EQ(device_.CallsOf(Kind::Play).size(), 1u);
    int voice = device_.calls().back().voice;
    GameObject::Destroy(source->gameObject());
    Engine::Step(1 / 60.f);
    auto stops = device_.CallsOf(Kind::Stop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].voice, voice);
}

TEST(WidgetsAudioDevice, DefaultIsSilentAndNullRestoresIt)
{
    // Kept so that the restored default can be compared by address.
    AudioDevice* silent = AudioDevice::Current();
    ASSERT_NE(silent, nullptr);
    RecordingAudioDevice device;
    AudioDevice::SetCurrent(&device);
    EXPECT_EQ(AudioDevice::Current(), &device);
    AudioDevice::SetCurrent(nullptr);
    EXPECT_EQ(AudioDevice::Current(), silent);
    silent->Play(1, nullptr, 1, false);  // accepts anything
}

}  // namespace
