#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "ui/Popup.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine
class BaseScene;

// One segment of the lucky wheel: its picture and the label of its child "Text".
class WheelData : public engine::Cloneable<WheelData> {
public:
    engine::Image* rewardIcon = nullptr;
    engine::Text* rewardDesc = nullptr;
    void SetData(std::shared_ptr<const engine::Sprite> icon, const std::string& desc);
};

// The lucky wheel: five spins a day, each after a rewarded video. The prize is drawn on the
// device, the wheel turns for three seconds onto the drawn segment and the prize goes into the
// booster counters or the coins. Segment i lies 45·i degrees clockwise of the pointer, so the
// wheel resting at -1080 + 45·i degrees has segment i under it.
class WheelPopUp : public Popup {
public:
    static inline const std::string Path = "Popups/WheelPopUp";
    static inline const std::string kCountKey = "Wheel_Count";
    static inline const std::string kTimeKey = "Wheel_first_time";
    static inline const std::string kNoMoreSpins = "今日转盘次数已用尽";
    static constexpr int wheelCount = 5;  // spins a day
    static constexpr float maxLerpRoateTime = 3;

    engine::GameObject* Wheel = nullptr;
    std::shared_ptr<const engine::Sprite> goldSprite, moneySprite, moneysSprite, bombSprite, redEnvolpeSprite;
    engine::Text* countText = nullptr;
    std::vector<WheelData*> _wheelDatas;
    std::array<float, 8> rotateEulers{0, -45, -90, -135, -180, -225, -270, -315};
    std::array<int, 9> randomList{0, 20, 40, 60, 80, 85, 90, 95, 100};
    float interval = 0.02f;
    float intervalTimer = 0.2f;
    float rotateTimer = 0;
    bool isStart = false;
    float startAngle = 0;
    float finalAngle = 0;
    int lastResult = 0;
    // Adds coins to the game's coin store; set where the pop-up is built.
    std::function<void(int)> buyCoins;

    // Sets the segments up, reads the day's count and shows it.
    void Start() override;
    // Turns the wheel while a spin runs; grants the prize at its end.
    void Update() override;
    std::string DescribeJson() const override;

    // Refreshes the label, puts the wheel back at rest and clears a spin.
    void OnShow();
    // The spin button: a video first, then the spin.
    void OnTurnWheelHandle();
    // The close button: a running spin grants its prize at once.
    void OnClose();
    // Draws the prize and starts the spin.
    void StartWheel();
    // The segment of a draw `a` (0..99); a boundary belongs to the lower segment.
    int SegmentOf(int a) const;
    // Spends one spin and grants the prize of `lastResult`.
    void GetReward();

    // Spins left today (kept in the game manager when there is one).
    int Count() const;
    void SetCount(int count);

private:
    void SetUp();
    void ShowCount();
    void ResetPose();
    void Finish();
    bool setUp_ = false;
    int count_ = wheelCount;
};

// A button that opens the lucky wheel over the scene's pop-up host.
class WheelButton : public engine::Cloneable<WheelButton> {
public:
    BaseScene* host = nullptr;
    void Start() override;
    void OpenWheelPopup();
};
