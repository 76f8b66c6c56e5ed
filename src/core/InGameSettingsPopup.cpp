/*
 * Runs the in-round settings: each switch writes its preference, applies it to the sound or music,
 * then redraws both icons from the stored values, so the preferences are the one source the icons
 * follow. Cancel and the back action resume the round, while exit hands over to another pop-up.
 */
#include "core/InGameSettingsPopup.h"

#include "core/ExitGamePopup.h"
#include "core/PlayGameController.h"
#include "core/RoundScreens.h"
#include "core/SceneManager.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "ui/BackgroundMusic.h"
#include "ui/BaseScene.h"
#include "ui/SoundManager.h"

using roundkit::PlayButtonPop;
using roundkit::PlayClick;
using roundkit::PlayScreen;

namespace {
constexpr const char* kSoundKey = "sound_enabled";
constexpr const char* kMusicKey = "music_enabled";
}  // namespace

void InGameSettingsPopup::Start()
{
    ShowState();
    Popup::Start();
}

void InGameSettingsPopup::ShowState()
{
    // A key never written reads as 1, so both switches start out on.
    if (soundIcon) soundIcon->sprite = engine::Preferences::GetInt(kSoundKey, 1) != 0 ? soundOn : soundOff;
    if (musicIcon) musicIcon->sprite = engine::Preferences::GetInt(kMusicKey, 1) != 0 ? musicOn : musicOff;
}

void InGameSettingsPopup::OnSoundClick()
{
    PlayButtonPop();
    if (!SceneManager::instance) return;
    // The scene manager does the flip and answers the new state; the preference and volume only
    // follow it, so without a scene manager nothing changes.
    bool on = SceneManager::instance->OnOffEffect();
    engine::Preferences::SetInt(kSoundKey, on ? 1 : 0);
    if (SoundManager::instance) SoundManager::instance->SetSound(on ? 1 : 0);
    if (::PlayGameController* play = PlayScreen()) play->CheckSoundIcon();
    ShowState();
}

void InGameSettingsPopup::OnMusicClick()
{
    PlayButtonPop();
    // The new state is the opposite of the stored one: stored 1 gives off, stored 0 gives on.
    bool on = engine::Preferences::GetInt(kMusicKey, 1) == 0;
    engine::Preferences::SetInt(kMusicKey, on ? 1 : 0);
    if (BackgroundMusic::instance) {
        if (on)
            BackgroundMusic::instance->Continue();
        else
            BackgroundMusic::instance->Stop();
    }
    ShowState();
}

void InGameSettingsPopup::OnExitClick()
{
    PlayClick();
    BaseScene* host = parentScene;  // Close lets go of the host
    Close();
    // The round is not resumed here; the exit pop-up's own resume runs the pause action when the
    // player stays.
    if (host) host->OpenPopup(ExitGamePopup::Path, nullptr, true);
}

void InGameSettingsPopup::OnCancelClick()
{
    if (::PlayGameController* play = PlayScreen()) play->OnPauseClick();
    Close();
}

void InGameSettingsPopup::RemapReferences(const engine::CloneMap& map)
{
    soundIcon = map.Map(soundIcon);
    musicIcon = map.Map(musicIcon);
}

void InGameSettingsPopup::OnBackAction()
{
    OnCancelClick();
}
