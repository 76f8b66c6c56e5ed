/*
 * Draws one month cell in its open or closed look and passes a tap on to the trophy screen. The
 * counts and cupType must be set before init, which only reads them.
 */
#include "progression/DailyMonth.h"

#include <algorithm>

#include "config/Lang.h"
#include "progression/TrophyController.h"
#include "ui/PlaySound.h"
#include "ui/SoundManager.h"

void DailyMonth::init(int monthNumber, TrophyController* trophy)
{
    // Clamping keeps the name lookup below inside the twelve entries: 0 becomes 1 and 13 becomes
    // 12.
    month = std::clamp(monthNumber, 1, 12);
    controller = trophy;
    if (backGround) backGround->interactable = true;
    if (backGround && backGround->targetGraphic) backGround->targetGraphic->color.a = 1;
    if (cup) {
        cup->gameObject()->SetActive(true);
        if (trophy) cup->sprite = trophy->CupSprite(cupType);
    }
    if (currentMonth) {
        currentMonth->gameObject()->SetActive(true);
        currentMonth->text = TovrelGames::i18n::Lang::Text(MonthList[size_t(month - 1)]);
    }
    if (Total) Total->text = std::to_string(numOfGameInMonth) + "/" + std::to_string(numOfDayInMonth);
}

// Each change made here is undone by init, so a cell can switch between both looks.
void DailyMonth::disable()
{
    if (backGround) backGround->interactable = false;
    // A month not reached yet stays a faint empty frame.
    if (backGround && backGround->targetGraphic) backGround->targetGraphic->color.a = 0.45f;
    if (cup) cup->gameObject()->SetActive(false);
    if (currentMonth) currentMonth->gameObject()->SetActive(false);
    if (Total) Total->text = "";
}

void DailyMonth::onClick()
{
    // firstTime silences a single tap, then is cleared so later ones click.
    if (!firstTime) PlaySound(SoundManager::Click);
    firstTime = false;
    if (controller)
        controller->ShowDailyMonth(MonthList[size_t(std::clamp(month, 1, 12) - 1)], numOfGameInMonth, cupType,
                                   numOfDayInMonth);
}
