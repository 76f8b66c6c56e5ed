#include <gtest/gtest.h>

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/RecordingAudioDevice.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "scene/Scenes.h"
#include "support/FrontendFixture.h"
#include "ui/BackgroundMusic.h"
#include "ui/PlaySound.h"
#include "ui/SoundManager.h"

using namespace engine;

namespace {

// The main scene's sound objects, with a device that records what would be heard.
class Sound : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        AudioDevice::SetCurrent(&device_);
    }
    void TearDown() override
    {
        FrontendTest::TearDown();
        AudioDevice::SetCurrent(nullptr);
    }
    void LoadMain()
    {
        scene::RegisterAll();
        ASSERT_TRUE(SceneSystem::LoadScene("OneSceneOnly"));
        Engine::Step(1 / 60.f);
        ASSERT_NE(SoundManager::instance, nullptr);
        ASSERT_NE(BackgroundMusic::instance, nullptr);
    }
    std::vector<RecordingAudioDevice::Call> Plays() const
    {
        return device_.CallsOf(RecordingAudioDevice::Call::Kind::Play);
    }
    RecordingAudioDevice device_;
};

TEST_F(Sound, FreshInstallStoresFullVolumesAndStartsTheLevelTrack)
{
    LoadMain();
    EXPECT_FLOAT_EQ(Preferences::GetFloat("MUSIC_VOLUME"), 1.0f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("SOUND_VOLUME"), 1.0f);
    EXPECT_FLOAT_EQ(SoundManager::instance->currentSound, 1.0f);
    EXPECT_FLOAT_EQ(SoundManager::instance->currentMusic, 1.0f);
    AudioSource* music = SoundManager::instance->BgMusic;
    ASSERT_NE(music, nullptr);
    // Start-up opens the map, whose track starts half a second after the switch.
    Engine::StepFrames(40, 1 / 60.f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->clip->name, "Sounds/Bgm_LevelScene");
    EXPECT_EQ(BackgroundMusic::instance->clips.size(), 2u);
}

TEST_F(Sound, StoredVolumesAreReadAndSetMusicAndSetSoundStoreThem)
{
    // The settings screen applies the music and effect switches when it starts, so the stored
    // volumes go with switches that are off.
    Preferences::SetFloat("MUSIC_VOLUME", 0.0f);
    Preferences::SetFloat("SOUND_VOLUME", 0.0f);
    Preferences::SetInt("BG_SOUND", 1);
    Preferences::SetInt("EFFECT_SOUND", 1);
    LoadMain();
    SoundManager* sm = SoundManager::instance;
    EXPECT_FLOAT_EQ(sm->currentMusic, 0.0f);
    EXPECT_FLOAT_EQ(sm->BgMusic->volume(), 0.0f);
    sm->SoundOn(SoundManager::Click);
    EXPECT_FLOAT_EQ(Plays().back().volume, 0.0f);  // effects off still play, silently
    sm->SetMusic(0.5f);
    sm->SetSound(1.0f);
    EXPECT_FLOAT_EQ(sm->BgMusic->volume(), 0.5f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("MUSIC_VOLUME"), 0.5f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("SOUND_VOLUME"), 1.0f);
    sm->SoundOn(SoundManager::Click);
    EXPECT_FLOAT_EQ(Plays().back().volume, 1.0f);
}

TEST_F(Sound, EachIdPlaysItsOwnClip)
{
    LoadMain();
    const char* const expected[] = {"FlipCard", "MatchCard", "MatchJoker", "AddStar", "OpenPopup", "NoMatch",
                                    "Win",      "Lose",      "Click",      "Bonus",   "Daily",     "PlayGameBtn",
                                    "star1",    "star2",     "star3",      "Mismatch"};
    ASSERT_EQ(SoundManager::instance->AllSound.size(), 16u);
    for (int id = 0; id < 16; ++id) {
        device_.Clear();
        SoundManager::instance->SoundOn(id);
        auto plays = Plays();
        ASSERT_EQ(plays.size(), 1u) << id;
        EXPECT_EQ(plays[0].clip, std::string("Sounds/") + expected[id]) << id;
        EXPECT_FALSE(plays[0].loop);
    }
    device_.Clear();
    SoundManager::instance->SoundOn(-1);
    SoundManager::instance->SoundOn(16);
    EXPECT_TRUE(device_.calls().empty());
    PlaySound::Play("anything");
    PlaySound::PlayType(SoundManager::Win);
    ASSERT_EQ(Plays().size(), 2u);
    EXPECT_EQ(Plays()[0].clip, "Sounds/FlipCard");
    EXPECT_EQ(Plays()[1].clip, "Sounds/Win");
}

TEST_F(Sound, SoundOnWhilePlayingRestartsFromTheBeginning)
{
    LoadMain();
    AudioSource* click = SoundManager::instance->AllSound[SoundManager::Click];
    SoundManager::instance->SoundOn(SoundManager::Click);
    Engine::Step(0.02f);
    ASSERT_TRUE(click->isPlaying());
    double firstStart = click->playStartedAt();
    device_.Clear();
    SoundManager::instance->SoundOn(SoundManager::Click);
    ASSERT_EQ(device_.calls().size(), 2u);  // stop, then play from the start
    EXPECT_EQ(device_.calls()[0].kind, RecordingAudioDevice::Call::Kind::Stop);
    EXPECT_EQ(device_.calls().back().kind, RecordingAudioDevice::Call::Kind::Play);
    EXPECT_GT(click->playStartedAt(), firstStart);
    EXPECT_EQ(click->playCount(), 2);
}

TEST_F(Sound, SwitchMusicKeepsTheSourceMutedWhenMusicIsOff)
{
    Preferences::SetInt("music_enabled", 0);
    LoadMain();
    BackgroundMusic* bm = BackgroundMusic::instance;
    EXPECT_TRUE(bm->audioSource->mute());
    bm->SwitchMusic("Bgm_GameScene1");
    EXPECT_EQ(bm->audioSource->clip->name, "Sounds/Bgm_GameScene1");
    EXPECT_FALSE(bm->audioSource->isPlaying());  // starts half a second later
    Engine::StepFrames(35);
    EXPECT_TRUE(bm->audioSource->isPlaying());
    EXPECT_TRUE(bm->audioSource->mute());
    bm->Continue();
    EXPECT_FALSE(bm->audioSource->mute());
    bm->Stop();
    EXPECT_TRUE(bm->audioSource->mute());
    // An unknown track is an error and changes nothing.
    bm->SwitchMusic("NoSuchTrack");
    EXPECT_EQ(bm->audioSource->clip->name, "Sounds/Bgm_GameScene1");
}

TEST(SdlAudio, SilentWithoutErrorsWhenNoDeviceOrClipExists)
{
    // SDL_AUDIODRIVER=dummy in tests: either a dummy device opens or none does; both are silent.
    sdl::SdlAudioDevice device;
    auto missing = std::make_shared<AudioClip>(AudioClip{"Sounds/None", "/nonexistent.wav", 0});
    device.Play(1, missing, 1, false);
    device.Play(2, nullptr, 1, true);
    device.SetVolume(1, 0.5f);
    device.Pause(1, true);
    device.Pause(1, false);
    device.Stop(1);
    device.Stop(99);
    auto click = std::make_shared<AudioClip>(AudioClip{"Sounds/Click", MAHJONG_BIN_DIR "/gen/Sounds/Click.wav", 0});
    for (int voice = 1; voice <= 40; ++voice)
        device.Play(voice, click, 0.1f, voice % 2 == 0);  // more voices than the first slots
    for (int voice = 1; voice <= 40; ++voice) device.Stop(voice);
    SUCCEED();
}

}  // namespace
