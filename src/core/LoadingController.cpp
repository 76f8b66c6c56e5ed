/*
 * Runs a one-second loading pass that ends by revealing a screen. ShowLoading puts the panel up
 * and starts a linear tween from 0 to 1; its steps go to OnValueChange for the bar and the
 * percent, and its completion goes to HideLoading, which shows the target first and takes the
 * panel down last. The screens are reached through SceneManager and the showLevelScreen hook, and
 * a null one is skipped.
 */
#include "core/LoadingController.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "core/PlayGameController.h"
#include "core/RoundTime.h"
#include "core/SceneManager.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "ui/BackgroundMusic.h"
#include "ui/ScreenPanel.h"

void LoadingController::Awake()
{
    instance = this;
    Loading = GetComponent<engine::CanvasGroup>();
}

void LoadingController::OnDestroy()
{
    // Another controller may have taken the slot since; clearing it then would lose the live one.
    if (instance == this) instance = nullptr;
}

void LoadingController::ShowLoading(SwitchScene switchTo)
{
    if (SceneManager* game = SceneManager::instance) {
        game->LoadNewIntertitialBanner();
        game->ShowBanner(true);
    }
    SetPanel(true);
    // A loading screen removed mid-pass ends the pass quietly.
    std::weak_ptr<engine::Component> self = weak_from_this();
    // The tween holds a weak reference, so it does not keep the screen alive; a step counts only
    // while the object exists and is not marked destroyed.
    auto alive = [self] {
        auto held = self.lock();
        return held && !held->IsDestroyed();
    };
    engine::Tweens::Value(0, 1, 1,
                          [this, alive](float value) {
                              if (alive()) OnValueChange(value);
                          })
        ->SetEase(engine::Ease::Linear)
        .SetTarget(this)
        .OnComplete([this, alive, switchTo] {
            if (!alive()) return;
            HideLoading(switchTo);
            if (switchTo == SwitchScene::PlayGame && BackgroundMusic::instance)
                BackgroundMusic::instance->SwitchMusic("Bgm_GameScene1");
        });
}

void LoadingController::OnValueChange(float value)
{
    if (SliderBar) SliderBar->fillAmount = value;
    if (Percent) Percent->text = FormatLoadingPercent(value);
}

void LoadingController::HideLoading(SwitchScene switchTo)
{
    SceneManager* game = SceneManager::instance;
    if (switchTo == SwitchScene::Home) {
        if (game && game->showHome) game->showHome();
    } else if (::PlayGameController* play = game ? game->PlayGameController : nullptr) {
        play->ShowPlayGame();
        play->delayHideDailyNotif();
        if (switchTo == SwitchScene::Level) {
            // Leaving a board: the show above resets the play screen's controls for the next
            // round, but the screen itself stays hidden under the level screen.
            play->HidePlayGame();
        }
    }
    if (switchTo == SwitchScene::Level && showLevelScreen) showLevelScreen();
    SetPanel(false);
}

bool LoadingController::IsShowing() const
{
    // Read from the alpha, so a missing canvas group counts as not showing.
    return Loading && Loading->alpha > 0;
}

void LoadingController::SetPanel(bool shown)
{
    screenpanel::SetShown(Loading, shown, gameObject());
}

std::string LoadingController::DescribeJson() const
{
    nlohmann::json state{
        {"showing", IsShowing()},
        {"progress", SliderBar ? SliderBar->fillAmount : 0.0f},
        {"percent", Percent ? Percent->text : ""},
    };
    return state.dump();
}
