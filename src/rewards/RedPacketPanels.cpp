// The red-packet widget's panels: the icons, the waiting and opened panels, the threshold note
// and the record panel, with their pop-in and pop-out animations.
#include <fmt/format.h>

#include "config/Lang.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Text.h"
#include "engine/WallClock.h"
#include "rewards/RedPacketManager.h"
#include "ui/PopupQueue.h"

namespace tovrel {

void RedPacketManager::BindButtons()
{
    // Buttons missing from the scene are skipped. The handlers capture this, and Awake binds them
    // once, after its duplicate check, so a tap runs its handler a single time.
    auto bind = [](engine::Button* b, const char* label, std::function<void()> fn) {
        if (b) b->onClick.AddListener(label, std::move(fn));
    };
    bind(getAdButton, "RedPacketManager.GetADHandler", [this] { GetADHandler(); });
    bind(getCashButton, "RedPacketManager.GetCashHandler", [this] { GetCashHandler(); });
    bind(waitOpenClickButton, "RedPacketManager.WaitOpenHandler", [this] { WaitOpenHandler(); });
    bind(waitOpenCloseButton, "RedPacketManager.CloseRedEnvelope", [this] { CloseRedEnvelope(); });
    bind(haveOpenCloseButton, "RedPacketManager.CloseRedEnvelope", [this] { CloseRedEnvelope(); });
    bind(getCashRecordButton, "RedPacketManager.OpenCashRecord", [this] { OpenCashRecord(); });
    bind(subFillInfoButton, "RedPacketManager.OnSubInfoHandle", [this] { OnSubInfoHandle(); });
    bind(closeFillInfoButton, "RedPacketManager.CloseInfo", [this] { CloseInfo(); });
    bind(closeSubInfoButton, "RedPacketManager.CloseInfo", [this] { CloseInfo(); });
    bind(closeCashRecordButton, "RedPacketManager.CloseCashRecord", [this] { CloseCashRecord(); });
    bind(closeCashTipsButton, "RedPacketManager.CloseCashTips", [this] { CloseCashTips(); });
    bind(haveOpenGetCashButton, "RedPacketManager.OpenCashTips", [this] { OpenCashTips(); });
}

void RedPacketManager::Show()
{
    if (RedEnvelope) RedEnvelope->SetActive(true);
}

void RedPacketManager::Hide()
{
    if (RedEnvelope) RedEnvelope->SetActive(false);
}

void RedPacketManager::SetMaxCashLimit(int num)
{
    // Stored before the check, so the threshold holds even when the texts are not bound.
    canGetCashLimit = num;
    if (cashMaxNumTexts.size() < 3) {
        engine::Log::Error("Prefab未绑定");
        return;
    }
    // The order must match cashMaxNumTexts, since text i takes pattern i. A limit of 30 makes the
    // third one read "30.00".
    const char* patterns[] = {"满{0}元可以提现", "提现金额：{0}元", "红包金额达到{0}.00元方可提现"};
    for (size_t i = 0; i < 3; ++i)
        if (cashMaxNumTexts[i]) cashMaxNumTexts[i]->text = TovrelGames::i18n::Lang::Format(patterns[i], num);
}

void RedPacketManager::SetGetRedPacketTips(const std::string& desc)
{
    // The first text is required, the second optional.
    if (!getRedPacketTip1) {
        engine::Log::Error("Prefab未绑定");
        return;
    }
    const std::string shown = TovrelGames::i18n::Lang::Text(desc);
    getRedPacketTip1->text = shown;
    if (getRedPacketTip2) getRedPacketTip2->text = shown;
}

void RedPacketManager::ShowPanel(engine::GameObject* panel)
{
    if (!panel) return;
    // Has to come before SetActive: stopping a running HidePanel animation fires its OnKill, which
    // deactivates the panel and would otherwise hide it again after it was shown.
    engine::Tweens::KillTarget(panel);
    panel->SetActive(true);
    panel->SetLocalScale({0.5f, 0.5f, 1});
    auto grow = engine::Tweens::Scale(panel, 1.0f, 0.5f);
    grow->SetEase(engine::Ease::OutBack);
    // A round's set-up cancels every tween: a panel stopped mid-way still ends at full size.
    grow->OnKill([panel] { panel->SetLocalScale({1, 1, 1}); });
}

void RedPacketManager::HidePanel(engine::GameObject* panel, std::function<void()> then)
{
    // With no panel, `then` is not called either.
    if (!panel) return;
    engine::Tweens::KillTarget(panel);
    panel->SetLocalScale({1, 1, 1});
    auto shrink = engine::Tweens::Scale(panel, 0.1f, 0.2f);
    shrink->SetEase(engine::Ease::InBack);
    // Cancelled or completed, the panel ends hidden and at rest size.
    shrink->OnKill([panel, then = std::move(then)] {
        // The panel stays active during the 0.2 s shrink and is switched off before `then` runs,
        // so HideMaskIfIdle no longer counts it as up.
        panel->SetActive(false);
        panel->SetLocalScale({1, 1, 1});
        if (then) then();
    });
}

void RedPacketManager::HideMaskIfIdle()
{
    auto up = [](engine::GameObject* o) { return o && o->activeSelf(); };
    // A missing panel counts as closed, and one still shrinking counts as open, so the mask goes
    // with the last of the two.
    if (mask && !up(waitOpen) && !up(haveOpen)) mask->SetActive(false);
}

void RedPacketManager::PlayShake()
{
    if (!getADIcon) return;
    // The sequence is built once and resumed after a pause; only a missing or ended one is built
    // anew, from an upright icon.
    if (!shake_ || !shake_->IsActive()) {
        getADIcon->SetLocalRotation(0);
        shake_ = engine::Tweens::NewSequence();
        for (float angle : {-30.f, 15.f, -30.f, 15.f, -30.f, 15.f, -11.f})
            shake_->Append(engine::Tweens::Rotate(getADIcon, angle, 0.05f));
        shake_->AppendInterval(1.0f);
        // One pass is seven turns of 0.05 s and a rest of 1 s, 1.35 s in all. It repeats without
        // end, every second pass running backwards.
        shake_->SetLoops(-1, engine::LoopType::Yoyo);
    }
    shake_->Play();
}

void RedPacketManager::PauseShake()
{
    if (shake_ && shake_->IsActive()) shake_->Pause();
}

void RedPacketManager::RefreshState()
{
    if (!isInit) return;
    // Both icons go off first, so that just one returns: the packet icon while a packet waits, the
    // cash icon otherwise.
    if (getAD) getAD->SetActive(false);
    if (getCash) getCash->SetActive(false);
    if (isHaveRedCash) {
        if (getAD) getAD->SetActive(true);
        PlayShake();
    } else if (getCash) {
        getCash->SetActive(true);
    }
    if (cashRecordBtn) cashRecordBtn->SetActive(lastCashRecord.has_value());
}

void RedPacketManager::ShowWaitOpen()
{
    if (waitOpenDesc) {
        // The newcomer text needs a limit of at least 100 and no first opening recorded, so the
        // default limit of 30 shows the normal text. The key has to match kFirstOpenKey of
        // RedManagerListener.
        const bool newPlayer = canGetCashLimit >= 100 && !engine::Preferences::HasKey("First_Red_Open");
        waitOpenDesc->text = TovrelGames::i18n::Lang::Text(newPlayer ? kNewPlayerWaitText : kNormalWaitText);
    }
    if (mask) mask->SetActive(true);
    ShowPanel(waitOpen);
    if (haveOpen) {
        // Done once waitOpen is active: stopping a closing haveOpen runs HideMaskIfIdle, which
        // then leaves the mask up for waitOpen.
        engine::Tweens::KillTarget(haveOpen);
        haveOpen->SetActive(false);
    }
    PlayShake();
    RefreshState();
}

void RedPacketManager::ShowHaveOpen(float moneyNum)
{
    PauseShake();
    if (mask) mask->SetActive(true);
    // Closed without a callback, because the mask is still needed behind haveOpen.
    if (waitOpen && waitOpen->activeSelf()) HidePanel(waitOpen);
    ShowPanel(haveOpen);
    if (currRedNum) {
        currRedNum->text = TovrelGames::i18n::Lang::Format("{0}元", MoneyText(moneyNum));
        currRedNum->gameObject()->SetActive(true);
    }
    if (allRedNum) {
        allRedNum->text = BalanceLine();
        // GetCashHandler shares this panel and puts the line at 200 with the packet's amount
        // hidden, so both methods set the position and the amount's visibility on every showing.
        allRedNum->gameObject()->SetLocalPosition({0, 280, 0});
    }
    RefreshState();
}

// Reuses the opened packet's panel as a plain balance view, with no packet amount.
void RedPacketManager::GetCashHandler()
{
    if (mask) mask->SetActive(true);
    ShowPanel(haveOpen);
    if (currRedNum) currRedNum->gameObject()->SetActive(false);
    if (allRedNum) {
        allRedNum->text = BalanceLine();
        allRedNum->gameObject()->SetLocalPosition({0, 200, 0});
    }
}

void RedPacketManager::WaitOpenHandler()
{
    // An open sent at 10:05 when the last answer came at 10:00 is still unanswered, so it is sent
    // again without going through the listener. Equal stamps count as answered.
    if (lastQequestRedTime > lastReceiveRedTime) {
        OpenRedPacket();
        return;
    }
    if (redPacketListener) redPacketListener->onOpen();
}

void RedPacketManager::OfferWaitOpen()
{
    // The packet waits its turn behind other pop-ups; opened meanwhile from its icon, it shows nothing.
    PopupQueue::Request(
        "RedPacket",
        [] {
            // Both callbacks may run long after the request, so they look up instance_ anew
            // instead of holding this.
            if (instance_ && instance_->isHaveRedCash) instance_->ShowWaitOpen();
        },
        [] { return instance_ && instance_->PanelShowing(); });
}

bool RedPacketManager::PanelShowing() const
{
    auto up = [](engine::GameObject* o) { return o && o->activeSelf(); };
    // A panel counts as showing until its closing animation has ended.
    return up(waitOpen) || up(haveOpen);
}

void RedPacketManager::CloseRedEnvelope()
{
    // Declined: the packet counts as offered, and its next showing waits as a new offer would.
    if (waitOpen && waitOpen->activeSelf() && isHaveRedCash) currRedTriggerTimer = engine::WallClock::Now();
    // Both close buttons lead here, so whichever panel is active gets closed.
    for (engine::GameObject* panel : {haveOpen, waitOpen})
        if (panel && panel->activeSelf())
            HidePanel(panel, [] {
                if (instance_) instance_->HideMaskIfIdle();
            });
    // Closing does not clear isHaveRedCash, so the icon of a declined packet stays and can open it
    // again.
    RefreshState();
}

void RedPacketManager::OpenCashRecord()
{
    if (!lastCashRecord) return;
    ShowPanel(cashRecord);
    if (recordID) recordID->text = TovrelGames::i18n::Lang::Format("订单号:{0}", lastCashRecord->cashID);
    if (recordDate) recordDate->text = TovrelGames::i18n::Lang::Format("日期:{0}", lastCashRecord->cashDate);
    if (recordCashNum) recordCashNum->text = TovrelGames::i18n::Lang::Format("金额:{0}元", canGetCashLimit);
}

void RedPacketManager::CloseCashRecord()
{
    // Needs no callback, because OpenCashRecord does not raise the mask.
    HidePanel(cashRecord);
}

}  // namespace tovrel
