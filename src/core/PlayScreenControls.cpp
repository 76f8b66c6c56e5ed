#include "core/PlayScreenControls.h"

#include <string>

#include "config/Lang.h"
#include "core/PuzzleMatchManager.h"
#include "core/RateGameController.h"
#include "core/SceneManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "ui/BaseScene.h"
#include "ui/PlaySound.h"
#include "ui/ScreenPanel.h"
#include "ui/SoundManager.h"

namespace {

constexpr float kFoldSeconds = 0.2f, kSlideSeconds = 0.25f;
constexpr float kListDrop = 500, kHandleDrop = 150;

}  // namespace

void PlayScreenControls::Start()
{
    if (started_) return;
    started_ = true;
    if (BtnList) DefautBtnListY = BtnList->localPosition().y;
    if (MoveBtn) DefaultMoveY = MoveBtn->localPosition().y;
    NextBtnY = DefautBtnListY - kListDrop;
    NextMoveY = DefaultMoveY - kHandleDrop;
}

void PlayScreenControls::HidePausePanel()
{
    if (Pause) Pause->SetActive(false);
}

void PlayScreenControls::OnScreenShown()
{
    if (PopUpGift) PopUpGift->SetActive(false);
    isClickPause = false;
    clickingPause = false;
    for (engine::GameObject* button : {Quit, Replay}) {
        if (!button) continue;
        button->SetLocalScale(0);
        if (PauseBtn) button->SetPosition(PauseBtn->position());
    }
    CheckSoundIcon();
}

void PlayScreenControls::delayHideDailyNotif()
{
    Invoke(
        [this] {
            if (DailyNotif) DailyNotif->SetActive(false);
        },
        static_cast<float>(TimeDelayHideDaily));
}

void PlayScreenControls::showDaily(engine::DateTime date)
{
    // The notice and the caption show the day in the same form.
    using TovrelGames::i18n::Lang;
    const std::string day = Lang::Date(date.Year(), date.Month(), date.Day());
    if (DailyText) DailyText->SetText(Lang::Format("Playing Daily Challenge {0}", day));
    if (CurrentDaily) CurrentDaily->SetText(day);
    if (DailyNotif) DailyNotif->SetActive(true);
}

void PlayScreenControls::OnPauseGameClick()
{
    PlaySound(SoundManager::Click);
    if (Pause) {
        Pause->SetActive(true);
        Pause->SetAsLastSibling();
    }
    if (host_) host_->PauseRound();
}

void PlayScreenControls::OnPauseClick()
{
    PlaySound(SoundManager::PlayGameBtn);
    if (clickingPause) return;
    clickingPause = true;
    if (isClickPause) {
        if (host_) host_->ResumeRound();
        clickingPause = false;
        isClickPause = false;
        return;
    }
    isClickPause = true;
    clickingPause = false;
    if (host_) host_->PauseRound();
    if (PuzzleMatchManager::instance && PuzzleMatchManager::instance->BaseScene)
        PuzzleMatchManager::instance->BaseScene->OpenPopup("Popups/InGameSettingsPopup", nullptr, true);
}

void PlayScreenControls::OnHidePause()
{
    if (!isClickPause || !Replay || !Quit || !PauseBtn) return;
    engine::Vec3 fold = PauseBtn->position();
    engine::Tweens::Move(Replay, fold, kFoldSeconds)->OnComplete([this] {
        if (Replay) Replay->SetLocalScale(0);
        if (Quit) Quit->SetLocalScale(0);
        clickingPause = false;
        isClickPause = !isClickPause;
    });
    engine::Tweens::Move(Quit, fold, kFoldSeconds);
}

void PlayScreenControls::OnSoundClick()
{
    PlaySound(SoundManager::PlayGameBtn);
    if (!SceneManager::instance) return;
    bool on = SceneManager::instance->OnOffEffect();
    if (SoundManager::instance) SoundManager::instance->SetSound(on ? 1.0f : 0.0f);
    CheckSoundIcon();
}

void PlayScreenControls::CheckSoundIcon()
{
    if (!SoundIcon || !SceneManager::instance) return;
    SoundIcon->color = screenpanel::SoundIconColor(SceneManager::instance->CheckSoundEffect());
}

void PlayScreenControls::OnHideBtnListClick()
{
    PlaySound(SoundManager::Click);
    engine::Tweens::Kill(tweenBtn);
    engine::Tweens::Kill(tweenMove);
    IsHideBtn = !IsHideBtn;
    OnHidePause();
    float listY = IsHideBtn ? NextBtnY : DefautBtnListY, handleY = IsHideBtn ? NextMoveY : DefaultMoveY;
    if (BtnList) tweenBtn = engine::Tweens::LocalMoveY(BtnList, listY, kSlideSeconds)->id();
    if (MoveBtn) tweenMove = engine::Tweens::LocalMoveY(MoveBtn, handleY, kSlideSeconds)->id();
    if (MoveBtnImg) MoveBtnImg->SetSprite(IsHideBtn ? Up : Down);
}

void PlayScreenControls::OnSettingClick()
{
    // The settings screen takes over; the play screen waits far outside the view.
    if (gameObject()) gameObject()->SetPosition({10000, 10000, 0});
    PlaySound(SoundManager::Click);
    if (host_) host_->PauseRound();
}

void PlayScreenControls::OnBackClick()
{
    PlaySound(SoundManager::PlayGameBtn);
    if (host_) host_->HideScreen();
}

void PlayScreenControls::onButtonPopUpOkClick()
{
    PlaySound(SoundManager::Click);
    if (PopUpGift) PopUpGift->SetActive(false);
}

void PlayScreenControls::OnShowRate(bool isShowRate)
{
    if (!RateGameController::CountShowRate(isShowRate) || !Rate) return;
    Rate->SetActive(true);
    Rate->SetAsLastSibling();
}
