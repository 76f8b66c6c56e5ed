/*
 * Answers the buttons of the pause panel: resuming hands the round back to the play screen, while
 * leaving and restarting hide that screen before the loading pass or the new board begins.
 */
#include "core/PauseGameController.h"

#include "core/PlayGameController.h"
#include "core/RoundScreens.h"
#include "core/SceneManager.h"
#include "engine/GameObject.h"
#include "ui/PlaySound.h"
#include "ui/SoundManager.h"

using roundkit::Load;
using roundkit::NewRound;
using roundkit::PlayScreen;

void PauseGameController::OnResumeClick()
{
    Hide();
    PlaySound(SoundManager::Click);
    // Hiding the panel is not enough: UnPause sets the status back to Normal and settles what the
    // cancelled tweens left unfinished.
    if (::PlayGameController* play = PlayScreen()) play->UnPause();
}

void PauseGameController::OnBackClick()
{
    PlaySound(SoundManager::Click);
    Hide();
    if (::PlayGameController* play = PlayScreen()) play->HidePlayGame();
    Load(LoadingController::SwitchScene::Level);
}

void PauseGameController::OnRetryClick()
{
    PlaySound(SoundManager::Click);
    Hide();
    if (::PlayGameController* play = PlayScreen()) play->HidePlayGame();
    NewRound();
}

void PauseGameController::OnClickTipChecker()
{
    PlaySound(SoundManager::Click);
    if (SceneManager::instance) SceneManager::instance->FlipTipsHidden();
}

void PauseGameController::Hide()
{
    if (gameObject()) gameObject()->SetActive(false);
}
