#include "core/RoundScreens.h"

#include "core/SceneManager.h"
#include "ui/SoundManager.h"

namespace roundkit {

void PlayClick()
{
    if (SoundManager::instance) SoundManager::instance->SoundOn(SoundManager::Click);
}

void PlayButtonPop()
{
    if (SoundManager::instance) SoundManager::instance->SoundOn(SoundManager::PlayGameBtn);
}

::PlayGameController* PlayScreen() { return SceneManager::instance ? SceneManager::instance->PlayGameController : nullptr; }

void Load(LoadingController::SwitchScene target)
{
    if (LoadingController::instance) LoadingController::instance->ShowLoading(target);
}

}  // namespace roundkit
