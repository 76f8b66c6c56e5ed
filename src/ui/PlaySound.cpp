/*
 * Routes the class's two entry points through the free function to the SoundManager instance.
 */
#include "ui/PlaySound.h"

#include "ui/SoundManager.h"

void PlaySound(int id)
{
    if (SoundManager::instance) SoundManager::instance->SoundOn(id);
}

void PlaySound::Play(const std::string& /*soundName*/)
{
    PlayType(0);
}

void PlaySound::PlayType(int type)
{
    ::PlaySound(type);
}
