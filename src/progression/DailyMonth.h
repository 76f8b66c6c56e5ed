#pragma once
#include <array>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "progression/DailyCalendar.h"

class TrophyController;

// One month cell of the trophy screen: its button, the month's cup, name and solved count.
class DailyMonth : public engine::Component {
public:
    engine::Button* backGround = nullptr;
    engine::Image* cup = nullptr;
    engine::Text* currentMonth = nullptr;
    engine::Text* Total = nullptr;
    int numOfGameInMonth = 0, cupType = 1, numOfDayInMonth = 0, month = 1;
    bool firstTime = false;  // the next tap plays no click
    std::array<std::string, 12> MonthList = dailycups::MonthNames();
    TrophyController* controller = nullptr;  // the screen whose detail area a tap fills

    // Tappable, cup and name shown for `month` (1..12), the cup of `cupType` from `trophy`'s
    // sprites, "solved/days" in Total.
    void init(int monthNumber, TrophyController* trophy);
    // Not tappable, cup and name hidden, Total empty.
    void disable();
    // The click (unless firstTime, which it clears), then the month's text in the detail area.
    void onClick();
    // Whether the cell takes taps.
    bool Enabled() const { return backGround && backGround->interactable; }
};
