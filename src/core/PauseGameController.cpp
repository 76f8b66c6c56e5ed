/*
 * Handles the pause panel's buttons. Resume hides only the panel and hands over to the play
 * screen's UnPause; back and retry hide the play screen as well before the next screen or round is
 * requested.
 */
#include "core/PauseGameController.h"

#include "core/PlayGameController.h"
#include "core/RoundScreens.h"
#include "core/SceneManager.h"
#include "engine/GameObject.h"

using roundkit::Load;
using roundkit::NewRound;
using roundkit::PlayClick;
using roundkit::PlayScreen;

void PauseGameController::OnResumeClick()
{
    Hide();
    PlayClick();
    // UnPause also cancels every tween, settles what was interrupted and restarts the clock.
    if (::PlayGameController* play = PlayScreen()) play->UnPause();
}

void PauseGameController::OnBackClick()
{
    PlayClick();
    Hide();
    if (::PlayGameController* play = PlayScreen()) play->HidePlayGame();
    Load(LoadingController::SwitchScene::Level);
}

void PauseGameController::OnRetryClick()
{
    PlayClick();
    Hide();
    if (::PlayGameController* play = PlayScreen()) play->HidePlayGame();
    NewRound();
}

void PauseGameController::OnClickTipChecker()
{
    PlayClick();
    // The panel stays open, as this only flips a setting.
    if (SceneManager::instance) SceneManager::instance->SetTip();
}

void PauseGameController::Hide()
{
    if (gameObject()) gameObject()->SetActive(false);
}
