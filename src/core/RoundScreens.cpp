/*
 * Reaches the play and loading screens through their singletons, doing nothing while one is
 * absent; a retry hands LevelStart the current round's Again copy, which carries no kept board.
 */
#include "core/RoundScreens.h"

#include "core/LevelStart.h"
#include "core/PlayGameController.h"
#include "core/SceneManager.h"

namespace roundkit {

::PlayGameController* PlayScreen()
{
    return SceneManager::instance ? SceneManager::instance->PlayGameController : nullptr;
}

void Load(LoadingController::SwitchScene target)
{
    if (LoadingController::instance) LoadingController::instance->ShowLoading(target);
}

void NewRound()
{
    if (::PlayGameController* play = PlayScreen()) LevelStart::Start(play->CurrentRound().Again());
}

}  // namespace roundkit
