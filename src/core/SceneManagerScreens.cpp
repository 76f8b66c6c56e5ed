// The start-up and back-action steps that reach the screens. Until the loading and play screens
// are wired here, only the hooks the scene sets run.
#include "core/SceneManager.h"

void SceneManager::ShowFirstScreens()
{
    // Loading screen: HideLoading(Home) goes here; it shows the home screen.
    // Play screen: HidePlayGame() goes here.
    if (homePlayAction) homePlayAction();
}

void SceneManager::OnButtonBackNativeClick()
{
    // Home screen: when it is showing, engine::Engine::Quit() goes here.
    if (isStageShowing && isStageShowing()) {
        if (stageBack) stageBack();
        return;
    }
    // Play screen: when it is showing, its OnBackClick() goes here.
}

void SceneManager::ShowHintCount()
{
    // Play screen: its HintNum text shows GetHint() here.
}
