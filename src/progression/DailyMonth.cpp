#include "progression/DailyMonth.h"

#include <algorithm>

#include "progression/TrophyController.h"
#include "ui/SoundManager.h"

void DailyMonth::init(int monthNumber, TrophyController* trophy)
{
    month = std::clamp(monthNumber, 1, 12);
    controller = trophy;
    if (backGround) backGround->interactable = true;
    if (cup) {
        cup->gameObject()->SetActive(true);
        if (trophy) cup->sprite = trophy->CupSprite(cupType);
    }
    if (currentMonth) {
        currentMonth->gameObject()->SetActive(true);
        currentMonth->text = MonthList[size_t(month - 1)];
    }
    if (Total) Total->text = std::to_string(numOfGameInMonth) + "/" + std::to_string(numOfDayInMonth);
}

void DailyMonth::disable()
{
    if (backGround) backGround->interactable = false;
    if (cup) cup->gameObject()->SetActive(false);
    if (currentMonth) currentMonth->gameObject()->SetActive(false);
    if (Total) Total->text = "";
}

void DailyMonth::onClick()
{
    if (!firstTime && SoundManager::instance) SoundManager::instance->SoundOn(SoundManager::Click);
    firstTime = false;
    if (controller)
        controller->ShowDailyMonth(MonthList[size_t(std::clamp(month, 1, 12) - 1)], numOfGameInMonth, cupType,
                                   numOfDayInMonth);
}
