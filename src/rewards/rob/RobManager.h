#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "rewards/rob/RobRecords.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
namespace tovrel {
class Message;
class MessageBuffer;
}  // namespace tovrel

namespace TR::Rob {

class RobPopup;

// The rob feature: talks to the rob routes of the red-packet server through its own reply
// buffer, keeps the attempt counters and the add-attempt cooldown, and owns the button that
// opens the rob popup. The player is the red-packet client's stored player id. Replies are taken
// one a frame, and only while the popup is open or the first status reply is still awaited;
// the others wait in the buffer. Reply handling is in RobReplies.cpp.
class RobManager : public engine::Cloneable<RobManager> {
public:
    static RobManager* Instance() { return instance_; }

    static inline const std::string RESPONSE_TIP = "TIP:";
    static constexpr float kShakeAngle = 30;
    static constexpr float kShakeStep = 0.1f;
    static constexpr int kTimeout = 5000;
    static constexpr int kMaxSuccessPerDay = 9;  // more successful robs than this end the day
    static inline const std::string kNoMoreTimes = "今日抢夺次数已用尽";
    static inline const std::string kRetry = "请重试!";
    static inline const std::string kAddOnce = "加一次";

    std::string url;
    std::shared_ptr<tovrel::MessageBuffer> _messageBuffer;
    int surplusRobNum = 0;
    int todaySuccessNum = 0;
    double sumCash = 0;
    int64_t userID = 0;
    float robAddADTime = 0;
    bool countDown = false;
    bool robResult = false;
    RobModule robUserData;
    bool UpdateOpen = false;
    bool firstInit = false;
    bool firstMessage = true;
    int failedShowCount = 0;
    std::vector<std::string> pendingReplies;  // reply types sent for and not yet handled

    // Scene data.
    engine::Button* openRob = nullptr;
    engine::GameObject* redTips = nullptr;
    std::vector<engine::Vec3> openRobPos;
    RobPopup* robPopup = nullptr;
    std::function<void(bool)> RobPopupState;

    // Becomes the instance (a second manager destroys itself) and hides the button.
    void Awake() override;
    // Builds the paused badge shake and binds the button.
    void Start() override;
    void OnDestroy() override;
    // Sends the first status request once a player id is known, then, while the popup is open or
    // before the first status reply, steps the cooldown and takes one reply.
    void Update() override;
    std::string DescribeJson() const override;

    // Starts the feature: shows the button and creates the reply buffer.
    void Init();
    // Picks the base address at random from `redPacketUrl` (kept when it is empty); the first
    // call also registers the six reply handlers.
    void SetUrl(const std::vector<std::string>& redPacketUrl);
    void OpenRobState(bool state);
    // Moves the button to openRobPos[state] (ignored when there is no such place).
    void OpenRobPos(int state);
    void SetRobState(std::function<void(bool)> action) { RobPopupState = std::move(action); }
    void OpenRobPopup();
    void CloseRobPopup();
    void StopTimeCountDown();

    void Send_CGData_Rob();
    void Send_CGData_Rob_Trigger(int _robId);
    void Send_CGData_Rob_Add();
    void Send_CGData_Rob_Change();
    void Send_CGData_Rob_Record(int type);
    void Send_CGData_Rob_Result(const RobModule& _robUserData);

    // Rewarded video for `position`; `callback` runs when it closes. Without a video, a tip (the
    // restart tip once rewardADTipsCount requests in a row found none).
    void ShowRewardVideo(const std::string& position, std::function<void()> callback);
    // Shows the badge, shaking, exactly while attempts are left.
    void RedTipsCheck();
    // Whether a target may be robbed now (attempts left and fewer than ten successes today).
    bool CanRob() const { return surplusRobNum > 0 && todaySuccessNum <= kMaxSuccessPerDay; }

    // The cooldown: under 2 s the add button is free again ("加一次"), otherwise it counts down.
    void StartTimeCountDown(float _robAddADTime);
    // "MM:SS" of the whole seconds of `seconds` (never below 00:00).
    static std::string TimeText(float seconds);

    // Takes the oldest buffered reply, if any, and handles it.
    void UpdateNet();
    // Handles one reply (UpdateNet calls it; tests too).
    void HandleMessage(const tovrel::Message& msg);

    // The reply handlers.
    void GCData_Rob_Handler(const GCData_Rob& data);
    void GCData_Rob_Trigger_Handler(const GCData_Rob_Trigger& data);
    void GCData_Rob_Add_Handler(const GCData_Rob_Add& data);
    void GCData_Rob_Change_Handler(const GCData_Rob_Change& data);
    void GCData_Rob_Record_Handler(const GCData_Rob_Record& data);
    void GCData_Rob_Result_Handler(const GCData_Rob_Result& data);

    bool initialised() const { return initialised_; }

private:
    void SendMessage(CGData&& data);
    void RegisterHandlers();
    void StepCountDown();
    void ShowTimeText();
    void ShowSurplus();
    static void ShowTips(const std::string& text);

    bool initialised_ = false;
    bool registered_ = false;
    engine::SequencePtr shake_;
    static inline RobManager* instance_ = nullptr;
};

}  // namespace TR::Rob
