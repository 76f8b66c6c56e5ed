/*
 * Draws the music and sound icons from the stored switches; call UpdateButtons again after a
 * switch changes, since nothing here watches the preferences.
 */
#include "progression/VoiveManager.h"

#include "engine/GameObject.h"
#include "engine/Preferences.h"

void VoiveManager::Start()
{
    UpdateButtons();
}

void VoiveManager::RemapReferences(const engine::CloneMap& map)
{
    musicIcon = map.Map(musicIcon);
    voiceIcon = map.Map(voiceIcon);
}

void VoiveManager::UpdateButtons()
{
    // A missing key counts as on; the comparison turns the stored "enabled" into the "off" flag
    // that UpdateMusic takes.
    UpdateMusic(engine::Preferences::GetInt("music_enabled", 1) == 0);
    UpdateVoice(engine::Preferences::GetInt("sound_enabled", 1) == 0);
}

void VoiveManager::UpdateMusic(bool state)
{
    if (musicIcon) musicIcon->SetSprite(state ? noMusic : haveMuisc);
}

void VoiveManager::UpdateVoice(bool state)
{
    if (voiceIcon) voiceIcon->SetSprite(state ? noVoice : haveVoice);
}
