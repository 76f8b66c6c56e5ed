/*
 * Runs the rob feature from the per-frame Update: requests are stamped with the player id, posted
 * to a route derived from their name, and answered through a private buffer. Init has to come
 * before any send because it creates that buffer, and SetUrl supplies the address the routes are
 * appended to. Opening the popup requests the status and switches reply intake on, while closing
 * it switches intake and the countdown off. The popup's texts are written from the counters and
 * the cooldown kept here.
 */
#include "rewards/rob/RobManager.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "common/TovrelMainThreadDispatcher.h"
#include "config/ConfigManager.h"
#include "config/Lang.h"
#include "config/PuzzleConfig.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "rewards/RedPacketManager.h"
#include "rewards/net/MessageBuffer.h"
#include "rewards/net/NetworkManager.h"
#include "rewards/rob/GCHandler.h"
#include "rewards/rob/RobScreens.h"
#include "tracking/platform/Reachability.h"
#include "ui/PuzzleADManager.h"
#include "ui/WindowHelp.h"

namespace TR::Rob {

void RobManager::Awake()
{
    if (instance_ && instance_ != this) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    instance_ = this;
    OpenRobState(false);
    if (redTips) redTips->SetActive(false);
}

void RobManager::Start()
{
    if (openRob) openRob->onClick.AddListener("RobManager.OpenRobPopup", [this] { OpenRobPopup(); });
}

void RobManager::OnDestroy()
{
    if (shake_) shake_->Kill();
    // A duplicate that destroyed itself in Awake also ends here, and it must leave the first
    // manager registered.
    if (instance_ == this) instance_ = nullptr;
}

void RobManager::Init()
{
    if (initialised_) return;
    initialised_ = true;
    // The member starts as true; setting it to false lets Update take replies while the popup is
    // still closed, until the first status reply has been dealt with.
    firstMessage = false;
    OpenRobState(true);
    tovrel::MainThreadDispatcher::EnsureCreated();
    _messageBuffer = std::make_shared<tovrel::MessageBuffer>();
}

void RobManager::SetUrl(const std::vector<std::string>& redPacketUrl)
{
    if (!redPacketUrl.empty())
        url = redPacketUrl[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(redPacketUrl.size())))];
    if (!registered_) {
        registered_ = true;
        RegisterHandlers();
    }
}

void RobManager::OpenRobState(bool state)
{
    if (openRob) openRob->gameObject()->SetActive(state);
}

void RobManager::OpenRobPos(int state)
{
    if (!openRob || state < 0 || static_cast<size_t>(state) >= openRobPos.size()) return;
    openRob->gameObject()->SetLocalPosition(openRobPos[static_cast<size_t>(state)]);
}

void RobManager::OpenRobPopup()
{
    if (!robPopup) return;
    WindowHelp::OpenWindow(robPopup->gameObject());
    // Show sends the status request, which also sets UpdateOpen, so replies are taken from the
    // next Update on.
    robPopup->Show();
    if (RobPopupState) engine::GuardedCall("RobManager.RobPopupState", [this] { RobPopupState(true); });
}

void RobManager::CloseRobPopup()
{
    // The remaining seconds stay frozen in robAddADTime, and replies that land after this wait in
    // the buffer until the popup opens again.
    countDown = false;
    UpdateOpen = false;
    if (robPopup) WindowHelp::CloseWindow(robPopup->gameObject());
    if (RobPopupState) engine::GuardedCall("RobManager.RobPopupState", [this] { RobPopupState(false); });
}

void RobManager::StopTimeCountDown()
{
    countDown = false;
    UpdateOpen = false;
}

void RobManager::Update()
{
    // A player id of 0 means none is stored yet, so the first status request is held back.
    // firstInit is set before sending, which keeps this to one request.
    if (initialised_ && !firstInit) {
        auto* client = tovrel::RedPacketManager::Instance();
        if (client && client->GetPlayerId() != 0) {
            firstInit = true;
            SendMessage(CGData_Rob{});
        }
    }
    if (!UpdateOpen && firstMessage) return;
    // With 12.3 s left after the step, the next frame is requested in 0.3 s, when the text is
    // about to leave 00:12.
    if (countDown) {
        StepCountDown();
        // The attempt's countdown text changes with each whole second.
        engine::Engine::RequestFrameIn(robAddADTime - std::floor(robAddADTime));
    }
    UpdateNet();
}

std::string RobManager::DescribeJson() const
{
    nlohmann::json j{{"initialised", initialised_},
                     {"url", url},
                     {"surplusRobNum", surplusRobNum},
                     {"todaySuccessNum", todaySuccessNum},
                     {"sumCash", sumCash},
                     {"userID", userID},
                     {"robAddADTime", robAddADTime},
                     {"countDown", countDown},
                     {"robResult", robResult},
                     {"UpdateOpen", UpdateOpen},
                     {"firstMessage", firstMessage},
                     {"pending", pendingReplies}};
    return j.dump();
}

void RobManager::Send_CGData_Rob()
{
    // Set before sending; once the first status reply is in, Update ignores the buffer without
    // this flag.
    UpdateOpen = true;
    SendMessage(CGData_Rob{});
}

void RobManager::Send_CGData_Rob_Trigger(int _robId)
{
    CGData_Rob_Trigger data;
    data.robID = _robId;
    SendMessage(std::move(data));
}

void RobManager::Send_CGData_Rob_Add()
{
    SendMessage(CGData_Rob_Add{});
}

void RobManager::Send_CGData_Rob_Change()
{
    SendMessage(CGData_Rob_Change{});
}

void RobManager::Send_CGData_Rob_Record(int type)
{
    CGData_Rob_Record data;
    data.type = type;
    SendMessage(std::move(data));
}

void RobManager::Send_CGData_Rob_Result(const RobModule& _robUserData)
{
    // The request is built without the target, so the chosen target is remembered here for when
    // the reply arrives.
    robUserData = _robUserData;
    SendMessage(CGData_Rob_Result{});
}

void RobManager::SendMessage(CGData&& data)
{
    // The buffer exists from Init on. Passing a null one further would make NetworkManager queue
    // the reply in the shared red-packet buffer, where this class does not look.
    if (!_messageBuffer) {
        engine::Log::Warning(std::string("RobManager: not started; ") + data.Name() + " not sent");
        return;
    }
    // The record carries the player as the red-packet client stored it.
    auto* client = tovrel::RedPacketManager::Instance();
    data.userID = client ? client->GetPlayerId() : 0;
    const std::string body = data.Json();
    // A request named CGData_Rob_Add waits for GCData_Rob_Add and is posted to the base address
    // plus "/rob/add".
    const std::string type = ReplyType(data.Name());
    pendingReplies.push_back(type);
    tovrel::NetworkManager::SendMessage(url + UrlSuffix(type), type, std::vector<uint8_t>(body.begin(), body.end()),
                                        kTimeout, _messageBuffer);
}

void RobManager::ShowRewardVideo(const std::string& position, std::function<void()> callback)
{
    // The rob screens count their own requests that found no video.
    PuzzleADManager::ShowRewardVideo(
        position,
        [callback] {
            if (callback) engine::GuardedCall("RobManager.ShowRewardVideo", callback);
        },
        failedShowCount);
}

void RobManager::RedTipsCheck()
{
    if (!redTips) return;
    const bool show = surplusRobNum > 0;
    redTips->SetActive(show);
    if (!show) {
        // Paused and not killed, so the same sequence can resume through Play once attempts are
        // available again.
        if (shake_ && shake_->IsActive()) shake_->Pause();
        return;
    }
    // A cancel-all (a new board, a win) ends the loop; it is built again when needed.
    if (!shake_ || !shake_->IsActive()) {
        // A loop that was cut short can leave the badge tilted, so the new one starts from an
        // upright position.
        redTips->SetLocalRotation(0);
        shake_ = engine::Tweens::NewSequence();
        for (float angle :
             {-kShakeAngle, kShakeAngle / 2, -kShakeAngle, kShakeAngle / 2, -kShakeAngle, kShakeAngle / 2, -11.f})
            shake_->Append(engine::Tweens::Rotate(redTips, angle, kShakeStep));
        // Seven turns of 0.1 s and this rest make one pass 1.7 s long; it then repeats endlessly,
        // every second pass running backwards.
        shake_->AppendInterval(1.0f);
        shake_->SetLoops(-1, engine::LoopType::Yoyo);
    }
    shake_->Play();
}

void RobManager::StartTimeCountDown(float _robAddADTime)
{
    robAddADTime = _robAddADTime;
    engine::Button* add = robPopup ? robPopup->AddTime : nullptr;
    // A value of 1.9 frees the button at once, while 2.0 locks it and starts at 00:02.
    if (robAddADTime < 2) {
        countDown = false;
        if (add) add->interactable = true;
        if (robPopup && robPopup->AddTimeCountDown)
            robPopup->AddTimeCountDown->text = TovrelGames::i18n::Lang::Text(kAddOnce);
        return;
    }
    countDown = true;
    if (add) add->interactable = false;
    ShowTimeText();
}

void RobManager::StepCountDown()
{
    robAddADTime -= engine::Time::deltaTime();
    // The text is refreshed after this, so the last thing shown is 00:00 even if the step went
    // below zero.
    if (robAddADTime <= 0) countDown = false;
    ShowTimeText();
}

std::string RobManager::TimeText(float seconds)
{
    // Fractions are cut off, not rounded: 75.9 gives 01:15. Minutes do not roll over into hours,
    // so 3600 gives 60:00.
    const long long whole = seconds > 0 ? static_cast<long long>(seconds) : 0;
    return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

void RobManager::ShowTimeText()
{
    if (robPopup && robPopup->AddTimeCountDown) robPopup->AddTimeCountDown->text = TimeText(robAddADTime);
}

void RobManager::ShowSurplus()
{
    if (robPopup) robPopup->UpdateRobNumb(surplusRobNum);
}

void RobManager::ShowTips(const std::string& text)
{
    PuzzleADManager::ShowTip(text);
}

}  // namespace TR::Rob
