/*
 * Holds the two volumes as fields backed by Preferences and applies them to audio sources. Awake
 * must run before Start, since the music starts at the volume Awake has read. The setters write
 * the preference and the field together so that both agree.
 */
#include "ui/SoundManager.h"

#include "engine/GameObject.h"
#include "engine/Preferences.h"

using engine::Preferences;

void SoundManager::Awake()
{
    instance = this;
    if (!Preferences::HasKey(MUSIC_VOLUME)) Preferences::SetFloat(MUSIC_VOLUME, 1.0f);
    if (!Preferences::HasKey(SOUND_VOLUME)) Preferences::SetFloat(SOUND_VOLUME, 1.0f);
    currentSound = Preferences::GetFloat(SOUND_VOLUME, 1.0f);
    currentMusic = Preferences::GetFloat(MUSIC_VOLUME, 1.0f);
}

void SoundManager::Start()
{
    IsOnMusic();
}

void SoundManager::OnDestroy()
{
    // A later manager may have taken over the instance already; this one must not clear it.
    if (instance == this) instance = nullptr;
}

void SoundManager::RemapReferences(const engine::CloneMap& map)
{
    for (auto*& s : AllSound) s = map.Map(s);
    BgMusic = map.Map(BgMusic);
    ClickBtn = map.Map(ClickBtn);
}

void SoundManager::IsOnMusic()
{
    if (!BgMusic || BgMusic->isPlaying()) return;
    BgMusic->SetVolume(currentMusic);
    BgMusic->Play();
}

void SoundManager::SoundOn(int id)
{
    // Empty slots in the list are skipped like unknown ids.
    if (id < 0 || id >= int(AllSound.size()) || !AllSound[size_t(id)]) return;
    engine::AudioSource* source = AllSound[size_t(id)];
    if (source->isPlaying()) source->Stop();
    source->SetVolume(currentSound);
    source->Play();
}

void SoundManager::SetMusic(float value)
{
    Preferences::SetFloat(MUSIC_VOLUME, value);
    currentMusic = value;
    if (BgMusic) BgMusic->SetVolume(value);
}

void SoundManager::SetSound(float value)
{
    Preferences::SetFloat(SOUND_VOLUME, value);
    // No source is touched: an effect already sounding keeps its old volume.
    currentSound = value;
}
