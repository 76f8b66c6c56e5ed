// The withdrawal: the threshold note, the form and its checks, the accepted panel.
#include "config/Lang.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Text.h"
#include "rewards/RedPacketManager.h"

namespace tovrel {

namespace {
// Characters, not bytes, of a UTF-8 text.
size_t CharacterCount(const std::string& text)
{
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a three-byte Chinese
    // character counts once.
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
std::string TextOf(const engine::InputField* field)
{
    return field ? field->text() : std::string();
}
}  // namespace

void RedPacketManager::OpenCashTips()
{
    // A balance exactly at the threshold is enough to open the form.
    if (playerMoney >= static_cast<float>(canGetCashLimit)) {
        ShowPanel(fillInfo);
        return;
    }
    if (cashTips) cashTips->SetActive(true);
    ShowPanel(cashTipsObj);
}

void RedPacketManager::CloseCashTips()
{
    // The callback goes through instance_ instead of capturing this, so it does nothing when no
    // manager is left.
    HidePanel(cashTipsObj, [] {
        if (instance_ && instance_->cashTips) instance_->cashTips->SetActive(false);
    });
}

void RedPacketManager::OnSubInfoHandle()
{
    // A withdrawal that got neither a reply nor a failure no longer holds the form.
    if (isHaveSub && (engine::WallClock::Now().ticks - subTime.ticks) / engine::DateTime::TicksPerSecond <
                         static_cast<int64_t>(kSubmitGiveUpSeconds))
        return;
    // The fields are checked in order, and the first one that fails shows its tip and ends the
    // attempt before any state changes.
    const std::string name = TextOf(nameInput);
    const std::string account = TextOf(acountInput);
    const std::string phone = TextOf(phoneInput);
    if (name.empty()) return ShowTips("请输入姓名");
    if (account.empty()) return ShowTips("请输入支付宝账号");
    if (phone.empty()) return ShowTips("请输入手机号");
    if (CharacterCount(phone) != 11) return ShowTips("请输入正确的手机号");
    // Set before sending, so another press is ignored until a reply clears it or the waiting time
    // runs out.
    isHaveSub = true;
    subTime = engine::WallClock::Now();
    CGCashTrigger request;
    // The request asks for the threshold amount, not the whole balance.
    request.cashNum = static_cast<float>(canGetCashLimit);
    request.aliPayAccount = account;
    request.phoneNumber = phone;
    request.realName = name;
    Send(route::kCashTrigger, request.Json());
}

void RedPacketManager::ReceiveSubResult(const GCCashTrigger& reply)
{
    isHaveSub = false;
    if (reply.isCash) {
        // The form is done with; the accepted panel takes its place.
        if (fillInfo && fillInfo->activeSelf()) HidePanel(fillInfo);
        ShowPanel(SubInfo);
        if (acountText) acountText->text = TovrelGames::i18n::Lang::Format("{0}（已绑定）", TextOf(acountInput));
        if (idText) idText->text = reply.uuid.substr(0, 8) + std::to_string(playerId);
    } else {
        ShowTips(reply.TIP);
    }
    RefreshState();
    if (allRedNum) allRedNum->text = BalanceLine();
    if (cashNum) cashNum->text = TovrelGames::i18n::Lang::Format("{0}元", MoneyText(playerMoney));
    RequestCashRecord();
}

void RedPacketManager::CloseInfo()
{
    if (fillInfo && fillInfo->activeSelf()) HidePanel(fillInfo);
    if (SubInfo && SubInfo->activeSelf()) HidePanel(SubInfo);
    if (cashRecord && cashRecord->activeSelf()) CloseCashRecord();
}

}  // namespace tovrel
