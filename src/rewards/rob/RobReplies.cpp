// The rob manager's side of the replies: taking them from the buffer and the six handlers.
#include <algorithm>
#include <limits>

#include "common/ServerReply.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "rewards/RedPacketManager.h"
#include "rewards/net/MessageBuffer.h"
#include "rewards/rob/GCHandler.h"
#include "rewards/rob/RobManager.h"
#include "rewards/rob/RobScreens.h"

namespace TR::Rob {

namespace {

// Registers `handler` for replies of type `key`, called with the record of its own class.
template <class Reply>
void Register(const std::string& key, void (RobManager::*handler)(const Reply&))
{
    // The manager is looked up when a reply arrives, not captured at registration, so a
    // registration holds no pointer to it. With no manager, or a record that is not a Reply, the
    // message is dropped silently. The member call is therefore reached with a valid object of the
    // handler's own class.
    GCHandler::AddHandler(key, [handler](const GCData& data) {
        auto* self = RobManager::Instance();
        if (auto* reply = dynamic_cast<const Reply*>(&data); self && reply) (self->*handler)(*reply);
    });
}

}  // namespace

void RobManager::RegisterHandlers()
{
    // Each key must equal both the message type and the name ParseReply builds the record for. A
    // key paired with another record class would compile, but the cast in Register would then
    // discard its replies.
    Register<GCData_Rob>("GCData_Rob", &RobManager::GCData_Rob_Handler);
    Register<GCData_Rob_Trigger>("GCData_Rob_Trigger", &RobManager::GCData_Rob_Trigger_Handler);
    Register<GCData_Rob_Add>("GCData_Rob_Add", &RobManager::GCData_Rob_Add_Handler);
    Register<GCData_Rob_Change>("GCData_Rob_Change", &RobManager::GCData_Rob_Change_Handler);
    Register<GCData_Rob_Record>("GCData_Rob_Record", &RobManager::GCData_Rob_Record_Handler);
    Register<GCData_Rob_Result>("GCData_Rob_Result", &RobManager::GCData_Rob_Result_Handler);
}

void RobManager::UpdateNet()
{
    // One message is handled per call, so three waiting replies take three calls. The buffer
    // pointer is tested again after the handler has run, and another frame is requested while
    // messages remain.
    if (!_messageBuffer || !_messageBuffer->HasBufferedMessage()) return;
    HandleMessage(_messageBuffer->GetBufferedMessage());
    if (_messageBuffer && _messageBuffer->HasBufferedMessage()) engine::Engine::RequestFrame();
}

void RobManager::HandleMessage(const tovrel::Message& msg)
{
    const std::string& type = msg.Type();
    if (msg.Payload().empty()) {
        engine::Log::Info("Error Null" + type);
        return;
    }
    const std::string text = msg.Text();
    // A text holding RESPONSE_TIP ends here, before logging and parsing, and its type stays in
    // pendingReplies.
    if (text.find(RESPONSE_TIP) != std::string::npos) return;
    engine::Log::Info("MessType==" + type + "==" + serverreply::LogPrefix(text));
    std::unique_ptr<GCData> data = ParseReply(type, text);
    if (!data) {
        engine::Log::Error("RobManager: unreadable reply Error Null" + type);
        return;
    }
    if (!GCHandler::HasHandler(type)) return;
    // One entry goes per reply: if the same type waits twice, the first match is erased and the
    // second stays until another reply comes. The early returns above leave the list untouched.
    if (auto it = std::find(pendingReplies.begin(), pendingReplies.end(), type); it != pendingReplies.end())
        pendingReplies.erase(it);
    engine::GuardedCall("RobManager." + type, [&] { GCHandler::Handler(type, *data); });
}

void RobManager::GCData_Rob_Handler(const GCData_Rob& data)
{
    // The state up to RedTipsCheck is stored even while the rob screens are closed. The countdown
    // needs UpdateOpen, and the rows need the popup as well.
    firstMessage = true;
    sumCash = data.sumCash;
    userID = data.userID;
    surplusRobNum = data.surplusRobNum;
    todaySuccessNum = data.todaySuccessNum;
    RedTipsCheck();
    if (!UpdateOpen) return;
    StartTimeCountDown(static_cast<float>(data.robAddADTime));
    if (!robPopup) return;
    robPopup->ShowRob();
    robPopup->UpdateRobItems(data.robList);
    ShowSurplus();
}

void RobManager::GCData_Rob_Result_Handler(const GCData_Rob_Result& data)
{
    // Stored before the window opens, because RobWindow::StopRob reads robResult to choose where
    // the arrow parks, and the trigger reply is later compared with it.
    robResult = data.result;
    if (robPopup) robPopup->OpenRobWindow(robUserData);
}

void RobManager::GCData_Rob_Trigger_Handler(const GCData_Rob_Trigger& data)
{
    // The reply must confirm the outcome the window has already played out. On a mismatch the
    // retry tip shows, and no counter, row or balance changes.
    if (data.robResult != robResult) {
        ShowTips(kRetry);
        return;
    }
    // kNoBalance is -1, while ParseReply is declared to refuse negative amounts, so a balance of 0
    // is still a real balance and is taken over.
    if (data.sumCash != GCData_Rob_Trigger::kNoBalance) sumCash = data.sumCash;
    todaySuccessNum = data.todaySuccessNum;
    surplusRobNum = data.surplusRobNum;
    RedTipsCheck();
    if (robPopup) robPopup->StopRobHandler(data);
    ShowSurplus();
    // The server's balance replaces the red packet's, 0 included; a reply without one leaves it.
    if (data.sumCash != GCData_Rob_Trigger::kNoBalance)
        if (auto* client = tovrel::RedPacketManager::Instance())
            client->SetPlayerMoney(static_cast<float>(data.sumCash));
}

void RobManager::GCData_Rob_Add_Handler(const GCData_Rob_Add& data)
{
    // A refused request changes nothing, so the running countdown and the attempts left stay as
    // they were.
    if (!data.result) return;
    surplusRobNum = data.surplusRobNum;
    RedTipsCheck();
    ShowSurplus();
    robAddADTime = static_cast<float>(data.robAddADTime);
    todaySuccessNum = data.todaySuccessNum;
    StartTimeCountDown(robAddADTime);
}

void RobManager::GCData_Rob_Change_Handler(const GCData_Rob_Change& data)
{
    // The rows need a popup, but the success count is kept without one.
    if (robPopup) robPopup->UpdateRobItems(data.robList);
    todaySuccessNum = data.todaySuccessNum;
}

void RobManager::GCData_Rob_Record_Handler(const GCData_Rob_Record& data)
{
    if (!robPopup) return;
    // Type 1 fills the player's own tab along with the success total, type 2 the tab of robs
    // suffered. Any other type is ignored.
    if (data.type == RobPopup::kRecordOwn)
        robPopup->UpdateRobRecordItems(data.totalSuccessNum, data.record);
    else if (data.type == RobPopup::kRecordRobbedBy)
        robPopup->UpdatePassiveRobRecordItems(data.record);
}

}  // namespace TR::Rob
