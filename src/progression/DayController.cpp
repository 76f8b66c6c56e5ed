/*
 * Draws one day cell and hands its taps to the DailyController. SetData rewrites sprites, places,
 * visibility and overlay on each call, so a cell can be filled again for another month with
 * nothing left from the last one.
 */
#include "progression/DayController.h"

#include "progression/DailyController.h"

namespace {
// Horizontal centres of the two digit slots in the cell's digit row.
constexpr float kSlotX[2] = {-34, 34};
}  // namespace

void DayController::SetData(int dayOfMonth, bool, bool blocked, int dayOfYear, bool done)
{
    if (Main) Main->sprite = Normal;
    currentDay = dayOfYear;
    day = dayOfMonth;
    isComplete = done;
    isBlock = blocked;
    for (engine::Image* slot : DayText)
        if (slot) slot->sprite = nullptr;

    // Tens first, then units: 7 gives 0 and 7, shown as 07, and 23 gives 2 and 3.
    int digits[2] = {(dayOfMonth / 10) % 10, dayOfMonth % 10};
    for (size_t i = 0; i < DayText.size() && i < 2; ++i) {
        engine::Image* slot = DayText[i];
        if (!slot) continue;
        if (done) {
            // The mark stands alone in the middle of the cell.
            slot->gameObject()->SetActive(i == 0);
            if (i == 0) slot->sprite = Complete;
            slot->gameObject()->SetLocalPosition({0, 0, 0});
        } else {
            slot->gameObject()->SetActive(true);
            size_t digit = static_cast<size_t>(digits[i]);
            slot->sprite = digit < Number.size() ? Number[digit] : nullptr;
            // Needed on every fill, since a solved day moves both slots to the middle.
            slot->gameObject()->SetLocalPosition({kSlotX[i], 0, 0});
        }
        slot->SetNativeSize();
    }
    if (Block) {
        Block->color = blocked ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0};
        // An invisible overlay would still catch taps, so an open day turns that off as well.
        Block->raycastTarget = blocked;
    }
}

void DayController::OnThisButtonClick()
{
    if (controller) controller->OnDayClick(this);
}

void DayController::OnBlockClick()
{
    if (controller) controller->OnBlockedDayClick(this);
}
