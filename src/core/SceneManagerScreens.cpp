// The start-up and back-action steps that reach the screens.
#include "core/LoadingController.h"
#include "core/PauseGameController.h"
#include "core/PlayGameController.h"
#include "core/SceneManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

void SceneManager::ShowFirstScreens()
{
    if (LoadingController) LoadingController->HideLoading(LoadingController::SwitchScene::Home);
    // The home screen goes away again: its play action decides what the player sees first.
    if (PlayGameController) PlayGameController->HidePlayGame();
    if (homePlayAction) homePlayAction();
}

void SceneManager::OnButtonBackNativeClick()
{
    if (closeTopPopup && closeTopPopup()) return;
    if (isHomeShowing && isHomeShowing()) {
        engine::Engine::Quit();
        return;
    }
    if (isStageShowing && isStageShowing()) {
        if (stageBack) stageBack();
        return;
    }
    if (!PlayGameController || !PlayGameController->IsShowing) return;
    // The pause panel is left the way its resume button leaves it: closing it alone would keep
    // the round clock stopped while play goes on.
    const PlayScreenControls* controls = PlayGameController->Controls();
    engine::GameObject* pause = controls ? controls->Pause : nullptr;
    if (auto* panel = pause && pause->activeSelf() ? pause->GetComponent<PauseGameController>() : nullptr) {
        panel->OnResumeClick();
        return;
    }
    PlayGameController->OnBackPressed();
}

void SceneManager::ShowHintCount()
{
    if (!PlayGameController || !PlayGameController->HintNum()) return;
    std::string count = std::to_string(GetHint());
    PlayGameController->HintNum()->text = count == "0" ? "+" : count;
}
