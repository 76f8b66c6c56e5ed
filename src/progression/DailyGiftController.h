#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Text.h"

namespace engine {
class Animator;
}

// The daily gift pop-up: a ladder of six daily hint gifts (Config::GiftPerDay). Each claim gives
// the hints of the step on offer, marks the earlier steps as taken and moves the ladder on
// ("DAILY_GIFT"); the claim moment ("DAILY") holds the next offer back for a day.
class DailyGiftController : public engine::Component {
public:
    static inline DailyGiftController* instance = nullptr;
    // The animator state that stamps the tick on the step on offer.
    static constexpr const char* ReceiveState = "ReceiveHint";
    static constexpr float kReceiveDelay = 0.5f;
    // Ladder positions: 0..5 offer their step; 6 (after the first pass) offers step 0 again.
    static constexpr int kLastPosition = 6;

    engine::CanvasGroup* Main = nullptr;
    std::vector<engine::Animator*> Daily;        // one per step
    std::vector<engine::GameObject*> CheckTick;  // the "taken" tick of each step
    std::vector<engine::Text*> HintPerDay;       // the gift label of each step
    int curHint = 0;
    bool isShow = false;
    // Whether the stage screen shows: then the claim stays there instead of the home screen.
    std::function<bool()> isStageShowing;
    // Shows the home screen after a claim (set in the scene). Empty: nothing.
    std::function<void()> showHome;

    void Awake() override;
    void OnDestroy() override;
    std::string DescribeJson() const override;

    // The step ladder position `position` offers; a position outside 0..6 (damaged) offers 0.
    static int OfferedStep(int position);

    // Shows the pop-up when a day has passed since the last claim and it is not up already;
    // before the first claim, only once a round has been won. Answers whether it shows. The home and stage screens call
    // it each time they show.
    bool OfferIfDue();
    // Shows the pop-up with every gift label and offers the current step.
    void ShowDailyGift();
    // Hides the pop-up (transparent, input through, moved far away).
    void HideDailyGift();
    // Claims the step on offer: click, hide, advance the ladder, store the moment, add the hints,
    // then the home screen (or the stage screen, when the pop-up came up there).
    void OnOkClick();

private:
    // Ticks of the earlier steps shown, the offered one stamped in after kReceiveDelay.
    void CheckCurrentGift();
    int offered_ = 0;
    std::vector<engine::Vec3> tickRest_;  // each tick's own place, kept at the first showing
};
