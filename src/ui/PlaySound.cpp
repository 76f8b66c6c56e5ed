#include "ui/PlaySound.h"

#include "ui/SoundManager.h"

void PlaySound::Play(const std::string& /*soundName*/)
{
    PlayType(0);
}

void PlaySound::PlayType(int type)
{
    if (SoundManager::instance) SoundManager::instance->SoundOn(type);
}
