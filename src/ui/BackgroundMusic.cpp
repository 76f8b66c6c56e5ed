/*
 * Plays one background track at a time from clips indexed by short name. Switching tracks also
 * switches the map's clouds and the banner advertisement. The music setting acts by muting the
 * source, not by stopping it.
 */
#include "ui/BackgroundMusic.h"

#include "ads/AdManager.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

bool BackgroundMusic::MusicOff() const
{
    // With nothing stored the value is 1, so music is on by default.
    return engine::Preferences::GetInt("music_enabled", 1) == 0;
}

void BackgroundMusic::Awake()
{
    instance = this;
    clips.clear();
    for (const auto& clip : clipBacks) {
        if (!clip) continue;
        size_t slash = clip->name.find_last_of('/');
        // A clip named "audio/Bgm_LevelScene" is filed as "Bgm_LevelScene"; if two clips share a
        // last part, the later one wins.
        clips[slash == std::string::npos ? clip->name : clip->name.substr(slash + 1)] = clip;
    }
}

void BackgroundMusic::Start()
{
    if (!audioSource) return;
    if (MusicOff()) audioSource->SetMute(true);
    audioSource->Play();
}

void BackgroundMusic::OnDestroy()
{
    // A newer player may have taken over the instance, and must keep it.
    if (instance == this) instance = nullptr;
}

void BackgroundMusic::RemapReferences(const engine::CloneMap& map)
{
    audioSource = map.Map(audioSource);
}

void BackgroundMusic::SwitchMusic(const std::string& name)
{
    if (audioSource && MusicOff()) audioSource->SetMute(true);
    auto it = clips.find(name);
    if (it == clips.end()) {
        // An unknown name leaves the current track alone, but the clouds and banner below still
        // change.
        engine::Log::Error("BackgroundMusic: no music named '" + name + "'");
    } else if (audioSource) {
        audioSource->Stop();
        audioSource->clip = it->second;
        Invoke([this] { audioSource->Play(); }, 0.5f);
    }
    if (showClouds) engine::GuardedCall("BackgroundMusic.showClouds", [&] { showClouds(name == "Bgm_LevelScene"); });
    auto* ads = TovrelGames::ad::AdManager::Instance();
    if (!ads) return;
    if (name == "Bgm_LevelScene")
        ads->hideBanner();
    else
        ads->showBannerAd();
}

void BackgroundMusic::Stop()
{
    if (audioSource) audioSource->SetMute(true);
}

void BackgroundMusic::Continue()
{
    if (!audioSource) return;
    audioSource->SetMute(false);
    audioSource->Play();
}
