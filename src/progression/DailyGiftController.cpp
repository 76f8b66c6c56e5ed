/*
 * Runs the daily hint gift from offer to claim. OfferIfDue decides whether the pop-up may open,
 * and ShowDailyGift then fills the labels and lets CheckCurrentGift turn the stored ladder
 * position into offered_ and curHint. OnOkClick pays out the curHint left by that showing, so a
 * claim relies on an offer made before it. The position is read through SceneManager at each
 * showing and claim; only the step on offer is kept here.
 */
#include "progression/DailyGiftController.h"

#include <nlohmann/json.hpp>

#include "core/Config.h"
#include "core/SceneManager.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "progression/ScreenPanel.h"
#include "ui/SoundManager.h"

namespace {
// The moment of the last claim (kept by the game state); absent before the first one.
constexpr const char* kLastClaimKey = "DAILY";
}  // namespace

void DailyGiftController::Awake()
{
    instance = this;
    if (!Main && gameObject()) Main = gameObject()->GetComponent<engine::CanvasGroup>();
}

void DailyGiftController::OnDestroy()
{
    // A newer instance may have registered itself already, and its pointer must survive this one's
    // end.
    if (instance == this) instance = nullptr;
}

std::string DailyGiftController::DescribeJson() const
{
    std::vector<bool> ticks;
    for (engine::GameObject* tick : CheckTick) ticks.push_back(tick && tick->activeSelf());
    return nlohmann::json{{"isShow", isShow}, {"step", offered_}, {"curHint", curHint}, {"ticks", ticks}}.dump();
}

int DailyGiftController::OfferedStep(int position)
{
    // Position 5 offers step 5, while 6, the end of the first pass, falls back to step 0, as does
    // a damaged value such as -1.
    if (position < 0 || position >= kLastPosition) return 0;
    return position;
}

bool DailyGiftController::OfferIfDue()
{
    // An open pop-up answers true at once, so repeated calls don't restart its tick animation.
    if (isShow) return true;
    SceneManager* game = SceneManager::instance;
    if (!game || !game->CheckDailyGift()) return false;
    // A new player meets the map and a first round before any gift: the first one waits for a
    // won round.
    if (!engine::Preferences::HasKey(kLastClaimKey) && !game->CheckPlayed()) return false;
    ShowDailyGift();
    return true;
}

void DailyGiftController::ShowDailyGift()
{
    isShow = true;
    screenpanel::SetShown(Main, true);
    const std::vector<int> none;
    const auto& gifts = Config::instance ? Config::instance->GiftPerDay : none;
    for (size_t i = 0; i < gifts.size() && i < HintPerDay.size(); ++i)
        if (HintPerDay[i]) HintPerDay[i]->text = "+" + std::to_string(gifts[i]);
    CheckCurrentGift();
}

void DailyGiftController::CheckCurrentGift()
{
    int position = SceneManager::instance ? SceneManager::instance->GetCurrentDaily() : 0;
    if (position < 0 || position > kLastPosition)
        engine::Log::Warning("DailyGiftController: \"DAILY_GIFT\" holds " + std::to_string(position) +
                             ", outside the ladder; step 0 is offered");
    offered_ = OfferedStep(position);

    // The resting places are taken once, before any tick is moved away below; taken later, they
    // would record the faraway spot.
    if (tickRest_.empty())
        for (engine::GameObject* tick : CheckTick) tickRest_.push_back(tick ? tick->localPosition() : engine::Vec3{});
    for (size_t i = 0; i < CheckTick.size(); ++i) {
        if (!CheckTick[i]) continue;
        CheckTick[i]->SetLocalPosition(tickRest_[i]);
        CheckTick[i]->SetLocalScale(1);
        // With step 2 on offer, ticks 0 and 1 show as taken and the rest are hidden.
        CheckTick[i]->SetActive(int(i) < offered_);
    }

    const std::vector<int> none;
    const auto& gifts = Config::instance ? Config::instance->GiftPerDay : none;
    if (size_t(offered_) < gifts.size()) {
        curHint = gifts[size_t(offered_)];
    } else {
        // Without a configured gift the offer still stands, and a claim adds 0 hints.
        engine::Log::Error("DailyGiftController: no gift set for step " + std::to_string(offered_));
        curHint = 0;
    }
    // The offered step's tick waits out of view until its animation stamps it in.
    if (size_t(offered_) < CheckTick.size() && CheckTick[size_t(offered_)]) {
        CheckTick[size_t(offered_)]->SetPosition({1000, 1000, 0});
        CheckTick[size_t(offered_)]->SetActive(true);
    }
    // A step stamped on an earlier showing looks like the others again.
    for (engine::Animator* animator : Daily)
        if (animator && !animator->defaultState.empty()) animator->Play(animator->defaultState);
    // Drops a stamp still pending from an earlier showing, which could otherwise play on the wrong
    // step.
    CancelInvoke();
    int step = offered_;
    Invoke(
        [this, step] {
            // The step is captured by value, so the delayed call keeps the one offered when it was
            // scheduled.
            if (isShow && size_t(step) < Daily.size() && Daily[size_t(step)]) Daily[size_t(step)]->Play(ReceiveState);
        },
        kReceiveDelay);
}

void DailyGiftController::HideDailyGift()
{
    isShow = false;
    CancelInvoke();
    if (Main) {
        Main->alpha = 0;
        Main->interactable = Main->blocksRaycasts = false;
    }
    if (gameObject()) gameObject()->SetPosition({10000, 10000, 0});
}

void DailyGiftController::OnOkClick()
{
    if (!isShow) return;
    if (SoundManager::instance) SoundManager::instance->SoundOn(SoundManager::Click);
    // Hiding clears isShow first, so a second tap stops at the check above and the gift is paid
    // once. curHint is left untouched for AddHint below.
    HideDailyGift();
    if (SceneManager* game = SceneManager::instance) {
        int position = game->GetCurrentDaily();
        // A damaged position starts the ladder over, as the offer did.
        if (position < 0 || position > kLastPosition) engine::Preferences::SetInt("DAILY_GIFT", 0);
        game->SetCurrentDaily();
        game->SetDailyGift();
        game->AddHint(curHint);
    }
    // With no isStageShowing set, the claim counts as made off the stage and goes to showHome.
    bool onStage = isStageShowing && isStageShowing();
    if (!onStage && showHome) showHome();
}
