/*
 * Fills and shows the trophy screen from the daily calendar. ShowTrophy lays out the buttons and
 * calls FillMonths, which asks DailyController for each reachable month's solved days, cup and
 * length, hands them to the month's cell, and puts the latest reachable month in the detail area
 * through ShowDailyMonth. Leaving goes through the showPrevious callback, and only when the daily
 * screen is not showing.
 */
#include "progression/TrophyController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "config/Lang.h"
#include "progression/DailyController.h"
#include "progression/DailyMonth.h"
#include "ui/PlaySound.h"
#include "ui/ScreenPanel.h"
#include "ui/SoundManager.h"

void TrophyController::Awake()
{
    if (!group) group = GetComponent<engine::CanvasGroup>();
}

void TrophyController::ShowTrophy()
{
    screenpanel::SetShown(group, true);
    isShow = true;
    // An empty callback means there is no achievements screen to open, so its button is hidden.
    bool achievements = static_cast<bool>(showAchievements);
    if (AchievementsButton) AchievementsButton->SetActive(achievements);
    if (DoneButton && AchievementsButton) {
        engine::Vec3 at = DoneButton->localPosition();
        // The done button mirrors its neighbour around the centre: with the achievements button at
        // x = 150 it goes to -150, and without that button to 0.
        DoneButton->SetLocalPosition({achievements ? -AchievementsButton->localPosition().x : 0, at.y, at.z});
    }
    FillMonths();
}

void TrophyController::HideTrophy()
{
    screenpanel::SetShown(group, false);
    isShow = false;
}

void TrophyController::onButtonDoneClick()
{
    PlaySound(SoundManager::Click);
    HideTrophy();
    // A daily screen that is still showing lies beneath and reappears by itself.
    if (!(daily && daily->IsShowing) && showPrevious) showPrevious();
}

void TrophyController::onButtonAchievementsClick()
{
    PlaySound(SoundManager::Click);
    if (showAchievements) showAchievements();
}

void TrophyController::ShowDailyMonth(const std::string& month, int numOfGame, int cupType, int dayOfMonth)
{
    // The month arrives as a language key, such as an entry of MonthNames, and is translated here.
    if (Month) Month->text = TovrelGames::i18n::Lang::Text(month);
    if (Cup) Cup->sprite = CupSprite(cupType);
    if (Info) Info->text = dailycups::CupText(numOfGame, dayOfMonth);
}

void TrophyController::FillMonths()
{
    // Without a calendar the cells and the detail area keep what they last showed.
    if (!daily) return;
    for (size_t i = 0; i < Months.size(); ++i) {
        DailyMonth* cell = Months[i];
        if (!cell) continue;
        int month = static_cast<int>(i) + 1;
        if (month > daily->MaxMonth) {
            // Later months get their fields reset too, so that no count or cup from an earlier
            // fill stays behind in a disabled cell.
            cell->month = month;
            cell->numOfGameInMonth = 0;
            cell->cupType = dailycups::None;
            cell->disable();
            continue;
        }
        auto [solved, cup, days] = daily->getNumOfGameInMonth(month);
        cell->numOfGameInMonth = solved;
        cell->cupType = cup;
        cell->numOfDayInMonth = days;
        cell->init(month, this);
    }
    // The clamp keeps the name index within 0..11: a MaxMonth of 0 shows January, one of 13
    // December.
    int month = std::clamp(daily->MaxMonth, 1, 12);
    auto [solved, cup, days] = daily->getNumOfGameInMonth(month);
    ShowDailyMonth(dailycups::MonthNames()[size_t(month - 1)], solved, cup, days);
}

std::shared_ptr<const engine::Sprite> TrophyController::CupSprite(int cupType) const
{
    switch (cupType) {
        case dailycups::None:
            return Disable;
        case dailycups::Bronze:
            return Bronze;
        case dailycups::Silver:
            return Silver;
        default:
            return Gold;
    }
}

std::string TrophyController::DescribeJson() const
{
    nlohmann::json months = nlohmann::json::array();
    for (const DailyMonth* cell : Months) {
        // Empty slots are skipped, so a month is identified by its "month" field and not by its
        // place in the array.
        if (!cell) continue;
        months.push_back({{"month", cell->month},
                          {"enabled", cell->Enabled()},
                          {"solved", cell->numOfGameInMonth},
                          {"cup", cell->cupType},
                          {"total", cell->Total ? cell->Total->text : ""}});
    }
    nlohmann::json state{
        {"showing", isShow},
        {"months", months},
        {"detailMonth", Month ? Month->text : ""},
        {"detailInfo", Info ? Info->text : ""},
        {"achievements", AchievementsButton && AchievementsButton->activeSelf()},
    };
    return state.dump();
}
