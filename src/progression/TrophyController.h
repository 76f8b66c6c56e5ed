#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"

class DailyController;
class DailyMonth;

// The trophy screen beside the daily challenge: one cell per month of the current year with the
// month's cup and its count of solved days, and a detail area with the cup text of one month.
// Months after the current one are disabled; a tapped month shows its text in the detail area.
class TrophyController : public engine::Component {
public:
    std::vector<DailyMonth*> Months;  // the twelve month cells, January first
    engine::Image* Cup = nullptr;     // the detail area's cup
    engine::Text* Month = nullptr;
    engine::Text* Info = nullptr;
    engine::CanvasGroup* group = nullptr;  // the screen panel, taken when created
    engine::GameObject* Result = nullptr;  // layout parts, not driven
    engine::GameObject* BGBottom = nullptr;
    engine::GameObject* RectBGBottom = nullptr;
    engine::GameObject* Border = nullptr;
    bool isShow = false;
    std::shared_ptr<const engine::Sprite> Bronze, Silver, Gold, Disable;
    DailyController* daily = nullptr;                  // the calendar the cells are filled from
    engine::GameObject* AchievementsButton = nullptr;  // shown while showAchievements is set
    engine::GameObject* DoneButton = nullptr;          // centred while the achievements button is hidden
    // Opens the achievements screen; set by the scene. Empty: the button stays hidden.
    std::function<void()> showAchievements;
    // Where the done button returns when the daily screen is not beneath (opened from the home
    // screen or the stage screen); set by the scene. Empty: nothing more shows.
    std::function<void()> showPrevious;

    void Awake() override;
    std::string DescribeJson() const override;

    // Shows the screen with every month cell filled and the current month in the detail area.
    void ShowTrophy();
    void HideTrophy();
    // Hides the screen; back to where it was opened from when the daily screen is not beneath.
    void onButtonDoneClick();
    // The achievements button.
    void onButtonAchievementsClick();
    // The detail area: month name, the cup of `cupType`, the cup text of `numOfGame` of `dayOfMonth`.
    void ShowDailyMonth(const std::string& month, int numOfGame, int cupType, int dayOfMonth);
    // The month cells filled from the calendar: reachable months with their cups, later ones disabled.
    void FillMonths();
    // The sprite of a cup type: 1 Disable, 2 Bronze, 3 Silver, any other Gold.
    std::shared_ptr<const engine::Sprite> CupSprite(int cupType) const;
    // No effect.
    void init() {}
};
