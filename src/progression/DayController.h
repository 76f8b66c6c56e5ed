#pragma once
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"

class DailyController;

// One cell of the daily calendar: the day of month in two digit images, or the completion mark
// for a solved day, and the cover over a day that cannot be played yet. A tap selects the day on
// the daily screen; a tap on the cover is refused there.
class DayController : public engine::Component {
public:
    engine::Image* Main = nullptr;                              // the cell's background
    std::shared_ptr<const engine::Sprite> Normal;               // its sprite
    std::shared_ptr<const engine::Sprite> Current;              // kept from the scene; not used
    std::vector<engine::Image*> DayText;                        // the two digit slots
    std::vector<std::shared_ptr<const engine::Sprite>> Number;  // digit sprites, index = digit
    std::shared_ptr<const engine::Sprite> Complete;             // the completion mark
    engine::Image* Block = nullptr;                             // covers a day not open yet
    DailyController* controller = nullptr;                      // the screen the taps go to

    int currentDay = 0;  // day of year
    int day = 0;         // day of month
    bool isComplete = false;
    bool isBlock = false;

    // Draws the cell for day `dayOfMonth` (day of year `dayOfYear`): two digits, or the mark
    // when solved; the cover opaque and catching taps when blocked, else clear and letting
    // taps through. `isCompleteFlag` has no effect (the solved state comes from `done`).
    void SetData(int dayOfMonth, bool isCompleteFlag, bool blocked, int dayOfYear, bool done);
    // The cell's tap: selects the day on the daily screen.
    void OnThisButtonClick();
    // A tap on the cover: the daily screen refuses the day.
    void OnBlockClick();
};
