// The play screen's own controls: showing and hiding the screen, the daily notice, the pause
// button and panel, the sound switch, the sliding button list and the rate prompt counter.
#include <algorithm>
#include <string>

#include "config/Lang.h"
#include "core/ExitGamePopup.h"
#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/RateGameController.h"
#include "core/SceneManager.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "ui/BaseScene.h"
#include "ui/SoundManager.h"

namespace {

// Hiding moves the whole object far off the screen and does not deactivate it.
constexpr engine::Vec3 kShownAt{0, 0, 0}, kHiddenAt{10000, 10000, 0};
constexpr float kFoldSeconds = 0.2f, kSlideSeconds = 0.25f;
// The sound icon's tint while effects are off: 137 of 255 on every channel.
constexpr float kMuted = 137.0f / 255.0f;

void PlaySound(int id)
{
    if (SoundManager::instance) SoundManager::instance->SoundOn(id);
}

}  // namespace

// Undoes HidePlayGame and clears the pause flags, but leaves CurrentStatus alone: a paused round
// is still paused when the screen comes up. `onShown` runs last, when the rest is in place.
void PlayGameController::ShowPlayGame()
{
    if (openRobPos) openRobPos(1);
    ShowHintCount();
    if (PopUpGift) PopUpGift->SetActive(false);
    IsShowing = true;
    if (PlayGame) {
        PlayGame->alpha = 1;
        PlayGame->blocksRaycasts = true;
        PlayGame->interactable = true;
    }
    if (gameObject()) gameObject()->SetLocalPosition(kShownAt);
    isClickPause = false;
    clickingPause = false;
    // Quit and Replay start folded: scaled to zero and lying on the pause button, the point
    // OnHidePause moves them back to.
    for (engine::GameObject* button : {Quit, Replay}) {
        if (!button) continue;
        button->SetLocalScale(0);
        if (PauseBtn) button->SetPosition(PauseBtn->position());
    }
    CheckSoundIcon();
    if (onShown) onShown();
}

// Touches the view and nothing of the round: status, board and kept round stay as they are.
void PlayGameController::HidePlayGame()
{
    if (openRobPos) openRobPos(0);
    IsShowing = false;
    if (PlayGame) {
        PlayGame->alpha = 0;
        PlayGame->blocksRaycasts = false;
        PlayGame->interactable = false;
    }
    if (gameObject()) gameObject()->SetLocalPosition(kHiddenAt);
}

void PlayGameController::delayHideDailyNotif()
{
    // A component schedule, not a tween: cancelling every tween (board set-up, resume) must not
    // leave the notice on screen.
    Invoke(
        [this] {
            if (DailyNotif) DailyNotif->SetActive(false);
        },
        static_cast<float>(TimeDelayHideDaily));
}

// Does not start the hiding itself; delayHideDailyNotif does that. The caption keeps the day after
// the notice has gone.
void PlayGameController::showDaily(engine::DateTime date)
{
    // The notice and the caption show the day in the same form.
    using TovrelGames::i18n::Lang;
    const std::string day = Lang::Date(date.Year(), date.Month(), date.Day());
    if (DailyText) DailyText->SetText(Lang::Format("Playing Daily Challenge {0}", day));
    if (CurrentDaily) CurrentDaily->SetText(day);
    if (DailyNotif) DailyNotif->SetActive(true);
}

void PlayGameController::OnPauseGameClick()
{
    PlaySound(SoundManager::Click);
    if (Pause) {
        Pause->SetActive(true);
        Pause->SetAsLastSibling();
    }
    // Set before the save. While the status is Pause, the round clock's Loop starts no further
    // second.
    CurrentStatus = GameStatus::Pause;
    KeepRound();
}

// A toggle on isClickPause: the first tap pauses, keeps the round and opens the settings pop-up,
// the next one calls UnPause and clears the flag.
void PlayGameController::OnPauseClick()
{
    PlaySound(SoundManager::PlayGameBtn);
    // The sound comes before this test, so an ignored tap still clicks. The flag stays up during
    // UnPause, which shuts out a tap that arrives from inside it.
    if (clickingPause) return;
    clickingPause = true;
    if (isClickPause) {
        UnPause();
        clickingPause = false;
        isClickPause = false;
        return;
    }
    isClickPause = true;
    clickingPause = false;
    CurrentStatus = GameStatus::Pause;
    KeepRound();
    if (PuzzleMatchManager::instance && PuzzleMatchManager::instance->BaseScene)
        PuzzleMatchManager::instance->BaseScene->OpenPopup("Popups/InGameSettingsPopup", nullptr, true);
}

// Folds the two buttons into the pause button. All three must exist, because the target is the
// pause button's own position.
void PlayGameController::OnHidePause()
{
    if (!isClickPause || !Replay || !Quit || !PauseBtn) return;
    engine::Vec3 fold = PauseBtn->position();
    // The completion hangs on Replay's move alone, as both moves last 0.2 seconds. The flags
    // therefore change when the buttons land and not at the call; the pointers are tested again
    // because that is later.
    engine::Tweens::Move(Replay, fold, kFoldSeconds)->OnComplete([this] {
        if (Replay) Replay->SetLocalScale(0);
        if (Quit) Quit->SetLocalScale(0);
        clickingPause = false;
        isClickPause = !isClickPause;
    });
    engine::Tweens::Move(Quit, fold, kFoldSeconds);
}

// The click is requested before the switch flips. The icon is refreshed last, since it shows the
// state SceneManager holds after the flip.
void PlayGameController::OnSoundClick()
{
    PlaySound(SoundManager::PlayGameBtn);
    if (!SceneManager::instance) return;
    bool on = SceneManager::instance->OnOffEffect();
    if (SoundManager::instance) SoundManager::instance->SetSound(on ? 1.0f : 0.0f);
    CheckSoundIcon();
}

void PlayGameController::CheckSoundIcon()
{
    if (!SoundIcon || !SceneManager::instance) return;
    // The muted tint covers alpha too: 137 / 255 is about 0.54, so the icon turns both darker and
    // half see-through.
    SoundIcon->color = SceneManager::instance->CheckSoundEffect() ? engine::Color::White()
                                                                  : engine::Color{kMuted, kMuted, kMuted, kMuted};
}

void PlayGameController::OnHideBtnListClick()
{
    PlaySound(SoundManager::Click);
    // Both slides in progress are stopped first; otherwise a quick second tap would leave two
    // tweens pulling the same object to different heights.
    engine::Tweens::Kill(tweenBtn);
    engine::Tweens::Kill(tweenMove);
    IsHideBtn = !IsHideBtn;
    OnHidePause();
    // IsHideBtn has already flipped, so it names the state being moved to. The targets are fixed
    // heights, not steps, so a slide cut short still ends in the right place.
    float listY = IsHideBtn ? NextBtnY : DefautBtnListY, handleY = IsHideBtn ? NextMoveY : DefaultMoveY;
    if (BtnList) tweenBtn = engine::Tweens::LocalMoveY(BtnList, listY, kSlideSeconds)->id();
    if (MoveBtn) tweenMove = engine::Tweens::LocalMoveY(MoveBtn, handleY, kSlideSeconds)->id();
    if (MoveBtnImg) MoveBtnImg->SetSprite(IsHideBtn ? Up : Down);
}

// Moves the screen away without HidePlayGame, so IsShowing and the canvas group keep their values
// while the round is paused and kept.
void PlayGameController::OnSettingClick()
{
    if (gameObject()) gameObject()->SetPosition({10000, 10000, 0});
    PlaySound(SoundManager::Click);
    CurrentStatus = GameStatus::Pause;
    KeepRound();
}

void PlayGameController::OnBackClick()
{
    PlaySound(SoundManager::PlayGameBtn);
    HidePlayGame();
}

// Asks through the exit pop-up when a round is under way: status Normal or Pause, tiles left and
// no win pending. In other cases, or without a host to open the pop-up, it acts as the plain back
// button.
void PlayGameController::OnBackPressed()
{
    const bool playing = (CurrentStatus == GameStatus::Normal || CurrentStatus == GameStatus::Pause) &&
                         board_.TilesOnBoard() > 0 && !WinPending();
    ::BaseScene* host = PuzzleMatchManager::instance ? PuzzleMatchManager::instance->BaseScene : nullptr;
    if (!playing || !host) {
        OnBackClick();
        return;
    }
    // Paused as the settings button pauses, so that the exit pop-up's resume picks the round up.
    PlaySound(SoundManager::Click);
    isClickPause = true;
    clickingPause = false;
    CurrentStatus = GameStatus::Pause;
    // Kept before the pop-up opens, so the stored round is up to date by the time the player can
    // choose to leave.
    KeepRound();
    host->OpenPopup(ExitGamePopup::Path, nullptr, true);
}

void PlayGameController::onButtonPopUpOkClick()
{
    PlaySound(SoundManager::Click);
    if (PopUpGift) PopUpGift->SetActive(false);
}

void PlayGameController::OnShowRate(bool isShowRate)
{
    // The counter is tested first so that it takes its step even when the scene has no rate
    // dialog.
    if (!RateGameController::CountShowRate(isShowRate) || !Rate) return;
    Rate->SetActive(true);
    Rate->SetAsLastSibling();
}
