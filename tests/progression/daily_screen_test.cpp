/*
 * Drives the daily screen and the trophy screen against a set clock and stored preferences. A
 * typical test writes the stored keys, sets the clock, then calls Create and ShowDaily, since the
 * calendar, the year and the reachable months are worked out from those two sources. It then reads
 * the public state, the cells and the stored text. Tests that loop over cases reset the engine and
 * delete the preferences at the start of each pass, because stored keys outlive an engine reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "progression/DailyFixture.h"
#include "progression/DailyMonth.h"

namespace {

using engine::Preferences;

// A missing object counts as hidden, so a check on a pop-up fails cleanly instead of reading
// through null. Only the object's own switch is read, not its parents'.
bool Visible(const engine::GameObject* obj)
{
    return obj && obj->activeSelf();
}

TEST_F(DailyTest, AFirstStartWritesAFreshCalendarAndShowsTodaysMonth)
{
    struct Case {
        int year, month, day, entries, firstWeekday, selected;
    };
    // The selected day is a day of the year: 10 April 2024 is 31 + 29 + 31 + 10 = 101, and 10
    // March 2027 is 31 + 28 + 10 = 69.
    const Case cases[] = {
        {2024, 4, 10, 366, 1, 101},  // a leap year; 1 April 2024 was a Monday
        {2027, 3, 10, 365, 1, 69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        engine::Engine::Reset();
        // Without this the second case would find the calendar and year the first one stored, and
        // would no longer be a first start.
        Preferences::DeleteAll();
        SetClock(c.year, c.month, c.day);
        Create()->ShowDaily(false, false);
        EXPECT_EQ(Entries(Stored()), c.entries);
        EXPECT_EQ(Preferences::GetInt(DailyController::KEY_CURRENT_YEAR, 0), c.year);
        EXPECT_EQ(Preferences::GetInt(DailyController::KEY_FIRSTINSTALL, 0), c.month);
        EXPECT_EQ(daily_->CurrentDaily, c.selected);
        EXPECT_EQ(daily_->AllDay[size_t(c.firstWeekday)]->day, 1);
        EXPECT_EQ(daily_->AllDay[size_t(c.firstWeekday)]->gameObject()->localScale().x, 1.0f);
        // Unused cells are scaled to 0 instead of being switched off. Both months start on a
        // Monday, so the index is 0 here; a month starting on Sunday would give -1, which size_t
        // turns into a huge index.
        EXPECT_EQ(daily_->AllDay[size_t(c.firstWeekday - 1)]->gameObject()->localScale().x, 0.0f);
        EXPECT_FALSE(CellOfDay(c.day)->isBlock);
        EXPECT_TRUE(CellOfDay(c.day + 1)->isBlock);
        EXPECT_TRUE(CellOfDay(30)->isBlock);
        EXPECT_EQ(daily_->PlayCaption->text, "Play");
        EXPECT_TRUE(daily_->PlayButton->interactable);
    }
}

TEST_F(DailyTest, ALongMonthStartingOnSaturdayFillsThirtySevenCells)
{
    SetClock(2026, 8, 31);
    Create()->ShowDaily(false, false);
    ASSERT_GE(daily_->AllDay.size(), 37u);
    EXPECT_EQ(ShownCells(), 31);
    // Cell 6 is the first Saturday. The 31st then lies 30 cells on, at 36, and is day 212 + 31 =
    // 243 of the year.
    EXPECT_EQ(daily_->AllDay[6]->day, 1);
    EXPECT_EQ(daily_->AllDay[36]->day, 31);
    EXPECT_EQ(daily_->AllDay[36]->currentDay, 243);
    for (size_t i = 37; i < daily_->AllDay.size(); ++i)
        EXPECT_EQ(daily_->AllDay[i]->gameObject()->localScale().x, 0.0f) << i;
}

TEST_F(DailyTest, AYearChangeClearsTheDaysAndALeapYearGetsItsLastDay)
{
    // Made in 2027 (365 days), opened again on the last day of 2028.
    Preferences::SetString(DailyController::KEY_CALENDAR, CalendarText(365, {1, 200, 365}));
    Preferences::SetInt(DailyController::KEY_CURRENT_YEAR, 2027);
    Preferences::SetInt(DailyController::KEY_FIRSTINSTALL, 6);
    SetClock(2028, 12, 31);
    Create()->ShowDaily(false, false);
    EXPECT_EQ(Preferences::GetInt(DailyController::KEY_CURRENT_YEAR, 0), 2028);
    // The new year moves the first-start month from 6 to 1, which opens every month from January
    // for paging.
    EXPECT_EQ(Preferences::GetInt(DailyController::KEY_FIRSTINSTALL, 0), 1);
    EXPECT_EQ(Entries(Stored()), 366);
    // Solved entries start with a 1 and open ones are "0-0-0", so a text without that digit has no
    // solved day.
    EXPECT_EQ(Stored().find('1'), std::string::npos) << "every day of the old year is open again";
    EXPECT_EQ(daily_->CurrentDaily, 366);

    daily_->saveDaily(75, 3);
    EXPECT_EQ(StoredEntry(366), "1-75-3");
    daily_->ShowDaily(false, true);
    EXPECT_TRUE(CellOfDay(31)->isComplete);
    EXPECT_EQ(CellOfDay(31)->currentDay, 366);
    EXPECT_EQ(daily_->getTotalGameComplete(), 1);
    EXPECT_EQ(daily_->getNumOfGameInMonth(12)[0], 1);
}

TEST_F(DailyTest, ANewYearReachedWhileRunningStartsTheCalendarAgainBeforeADayIsSaved)
{
    SetClock(2027, 12, 31);
    Create();
    // saveDaily takes no day; it writes to the selected one. ShowDaily has not run yet, so Create
    // must already have selected today, day 365.
    daily_->saveDaily(60, 3);
    EXPECT_EQ(StoredEntry(365), "1-60-3");
    // Past midnight the screen is opened again and 1 January is won.
    SetClock(2028, 1, 1);
    // The running controller has to notice the new year here, before the save. The stored text
    // would otherwise keep 365 entries and the win on day 365 from the old year.
    daily_->ShowDaily(false, false);
    EXPECT_EQ(daily_->CurrentYear, 2028);
    EXPECT_EQ(daily_->CurrentDaily, 1);
    daily_->saveDaily(50, 2);
    EXPECT_EQ(Preferences::GetInt(DailyController::KEY_CURRENT_YEAR, 0), 2028);
    EXPECT_EQ(Entries(Stored()), 366);
    EXPECT_EQ(StoredEntry(1), "1-50-2");
    EXPECT_EQ(StoredEntry(365), "0-0-0");
    // The next start keeps the new year's win.
    engine::Engine::Reset();
    Create();
    EXPECT_TRUE(daily_->isPlayCompleteDaily(1));
}

TEST_F(DailyTest, DamagedStoredKeysAreReadAsFarAsTheyGoAndNoted)
{
    struct Case {
        const char* name;
        std::string calendar;  // empty: stored as an int instead
        const char* yearType;  // "int" or "string"
        int firstInstall;
        int solvedInMarch;  // of 1..9 March (days 60..68), as read
        const char* logged;
    };
    std::string good = CalendarText(365, {60, 61, 62});
    std::string cut = CalendarText(62, {60, 61, 62});  // ends on 3 March
    std::string broken = good;
    // Damages the first solved entry, day 60, in its time field alone. The done field stays
    // readable, which is why that case still expects three solved days.
    broken.replace(broken.find("1-90-2"), 6, "1-x-2");
    // A bad year or first-start month must not cost solved days: an unreadable year is not treated
    // as a change of year, which would clear them. Only the calendar key without text leaves
    // nothing to count.
    const Case cases[] = {
        {"cut short", cut, "int", 3, 3, "extended to 365"},
        {"an unreadable field", broken, "int", 3, 3, "damaged entries"},
        {"a calendar that is not text", "", "int", 3, 0, "holds no text"},
        {"a year that is not a number", good, "string", 3, 3, "is not a year"},
        {"a month that is not a month", good, "int", 13, 3, "is not a month"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        Preferences::DeleteAll();
        log_.clear();
        if (c.calendar.empty())
            Preferences::SetInt(DailyController::KEY_CALENDAR, 7);
        else
            Preferences::SetString(DailyController::KEY_CALENDAR, c.calendar);
        if (std::string(c.yearType) == "int")
            Preferences::SetInt(DailyController::KEY_CURRENT_YEAR, 2027);
        else
            Preferences::SetString(DailyController::KEY_CURRENT_YEAR, "twenty");
        Preferences::SetInt(DailyController::KEY_FIRSTINSTALL, c.firstInstall);
        SetClock(2027, 3, 10);
        Create()->ShowDaily(false, false);
        EXPECT_EQ(daily_->getNumberGameInMonth(3), c.solvedInMarch);
        EXPECT_EQ(daily_->Calendar().Size(), 365);
        EXPECT_NE(log_.find(c.logged), std::string::npos) << log_;
        // The stored month must end up usable in each case, including the one that began with 13.
        int first = Preferences::GetInt(DailyController::KEY_FIRSTINSTALL, 0);
        EXPECT_TRUE(first >= 1 && first <= 12) << first;
        // Saving writes every day back, the days read kept.
        daily_->saveDaily(30, 3);
        EXPECT_EQ(Entries(Stored()), 365);
        EXPECT_EQ(daily_->getNumberGameInMonth(3), c.solvedInMarch + 1);
    }
}

TEST_F(DailyTest, TheClockSetBackAYearKeepsTheCalendarOfTheLaterYear)
{
    // The two passes take different paths: a controller that starts with the clock already back,
    // and one that was created in 2027 and meets the earlier date in ShowDaily. The expected log
    // line tells them apart.
    for (bool whileRunning : {false, true}) {
        SCOPED_TRACE(whileRunning ? "while running" : "at start");
        engine::Engine::Reset();
        Preferences::DeleteAll();
        log_.clear();
        Preferences::SetString(DailyController::KEY_CALENDAR, CalendarText(365, {5, 40}));
        Preferences::SetInt(DailyController::KEY_CURRENT_YEAR, 2027);
        SetClock(2027, 3, 1);
        if (whileRunning) Create();
        SetClock(2026, 11, 20);
        if (whileRunning)
            daily_->ShowDaily(false, false);
        else
            Create()->ShowDaily(false, false);
        EXPECT_EQ(daily_->CurrentMonth, 11);
        // The month follows the clock but the stored year does not. With 2026 stored, the return
        // to 2027 would look like a new year and clear the days.
        EXPECT_EQ(Preferences::GetInt(DailyController::KEY_CURRENT_YEAR, 0), 2027);
        EXPECT_EQ(StoredEntry(5), "1-90-2");
        EXPECT_EQ(StoredEntry(40), "1-90-2");
        EXPECT_NE(log_.find(whileRunning ? "the clock went back" : "belongs to 2027"), std::string::npos) << log_;
    }
}

TEST_F(DailyTest, TheClockSetBackAMonthShowsThatMonthAndKeepsTheLaterWins)
{
    Preferences::SetString(DailyController::KEY_CALENDAR, CalendarText(365, {121, 122, 140}));  // May
    Preferences::SetInt(DailyController::KEY_CURRENT_YEAR, 2027);
    Preferences::SetInt(DailyController::KEY_FIRSTINSTALL, 5);
    SetClock(2027, 5, 25);
    Create()->ShowDaily(false, false);
    EXPECT_EQ(daily_->CurrentMonth, 5);
    SetClock(2027, 4, 20);
    daily_->ShowDaily(false, false);
    EXPECT_NE(log_.find("the clock went back to 2027-04-20"), std::string::npos) << log_;
    EXPECT_EQ(daily_->CurrentMonth, 4);
    // The limit for paging right moves back with the clock, so May cannot be reached although it
    // holds wins. 20 April is day 90 + 20 = 110.
    EXPECT_EQ(daily_->MaxMonth, 4);
    EXPECT_EQ(daily_->CurrentDaily, 110);
    EXPECT_FALSE(daily_->CanPageRight());
    daily_->OnChangeClick(true);  // before the first-start month: refused
    EXPECT_TRUE(Visible(daily_->TextPopup));
    EXPECT_EQ(daily_->getNumberGameInMonth(5), 3);
    // The win goes to the day selected under the earlier date, 110, and the later entries from May
    // stay as they were.
    daily_->saveDaily(40, 1);
    EXPECT_EQ(StoredEntry(121), "1-90-2");
    EXPECT_EQ(StoredEntry(110), "1-40-1");
}

TEST_F(DailyTest, PagingStaysWithinTheMonthsThatCanBeReached)
{
    struct Case {
        const char* name;
        int month, firstInstall;
        int leftmost;  // the month paging left ends on
    };
    // Paging left ends one month before the first start, but not before January: 4 gives 3, 2
    // gives 1, and 1 stays 1.
    const Case cases[] = {
        {"first start in April: back to March", 4, 4, 3},
        {"first start in February: back to January", 5, 2, 1},
        {"a new year: every month from January", 3, 1, 1},
        {"January of a new year: nothing before", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        Preferences::DeleteAll();
        Preferences::SetInt(DailyController::KEY_CURRENT_YEAR, 2027);
        Preferences::SetInt(DailyController::KEY_FIRSTINSTALL, c.firstInstall);
        SetClock(2027, c.month, 10);
        Create()->ShowDaily(false, false);
        EXPECT_FALSE(daily_->CanPageRight());
        daily_->OnChangeClick(false);
        EXPECT_TRUE(Visible(daily_->TextPopup));
        EXPECT_EQ(daily_->CurrentMonth, c.month);
        // The refused page to the right has opened the warning. It must be closed first, or the
        // check after the loop would find this one instead of a warning caused by paging left.
        daily_->OnCloseWarning();
        // The bound of 12 ends the loop even if CanPageLeft stays true.
        for (int step = 0; step < 12 && daily_->CanPageLeft(); ++step) daily_->OnChangeClick(true);
        EXPECT_EQ(daily_->CurrentMonth, c.leftmost);
        EXPECT_EQ(daily_->TextMonth->text, dailycups::MonthNames()[size_t(c.leftmost - 1)]);
        EXPECT_FALSE(Visible(daily_->TextPopup));
        daily_->OnChangeClick(true);
        EXPECT_TRUE(Visible(daily_->TextPopup));
        EXPECT_EQ(daily_->CurrentMonth, c.leftmost);
        EXPECT_LT(daily_->LeftArrow->color.r, 1.0f) << "the left arrow is grey at the limit";
        // A past month has no blocked day; paging right comes back to today's month.
        EXPECT_TRUE(c.leftmost == c.month || !CellOfDay(28)->isBlock);
        while (daily_->CanPageRight()) daily_->OnChangeClick(false);
        EXPECT_EQ(daily_->CurrentMonth, c.month);
    }
}

TEST_F(DailyTest, TheDayToPlayIsTheFirstOpenOneUpToToday)
{
    struct Case {
        const char* name;
        std::initializer_list<int> solved;  // days of year of April 2024 (1 April is day 92)
        int selected;
    };
    // The search goes back from today and takes the nearest open day, not the earliest: with 100
    // and 101 solved it picks 99, though 92 is open too. It stops at the first of the month; when
    // 92 to 101 are all solved it returns to today, not to 31 March.
    const Case cases[] = {
        {"nothing solved: today", {}, 101},
        {"today solved, the day before open", {101}, 100},
        {"1 to 10 April solved: today again", {92, 93, 94, 95, 96, 97, 98, 99, 100, 101}, 101},
        {"today and 9 April solved: 8 April", {100, 101}, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        Preferences::DeleteAll();
        Preferences::SetString(DailyController::KEY_CALENDAR, CalendarText(366, c.solved));
        Preferences::SetInt(DailyController::KEY_CURRENT_YEAR, 2024);
        SetClock(2024, 4, 10);
        Create()->ShowDaily(false, false);
        EXPECT_EQ(daily_->CurrentDaily, c.selected);
        // January to March 2024 have 91 days, so day 101 is the 10th.
        EXPECT_EQ(daily_->DayOfMonth, c.selected - 91);
    }
}

TEST_F(DailyTest, CellTapsSelectPastDaysAndRefuseFutureOnes)
{
    SetClock(2027, 3, 10);
    Create()->ShowDaily(false, false);
    daily_->saveDaily(95, 2);
    // With true as the second argument the solved day stays selected, as the Replay caption shows.
    // A call with false would move on to the nearest open day before it.
    daily_->ShowDaily(false, true);
    EXPECT_TRUE(CellOfDay(10)->isComplete);
    EXPECT_EQ(daily_->PlayCaption->text, "Replay");
    EXPECT_TRUE(Visible(daily_->Resolve));
    // 95 seconds are 1 minute and 35 seconds, each padded to two digits.
    EXPECT_EQ(daily_->ResolveText->text, "Solved in 01 : 35");

    CellOfDay(3)->OnThisButtonClick();
    EXPECT_EQ(daily_->CurrentDaily, 62);
    EXPECT_EQ(daily_->PlayCaption->text, "Play");
    EXPECT_TRUE(Visible(daily_->Unresolve));
    EXPECT_EQ(daily_->Selected->localPosition().x, CellOfDay(3)->gameObject()->localPosition().x);

    // 11 March is tomorrow. Neither the cell's button nor its block handler may move the
    // selection, which stays on 3 March, day 59 + 3 = 62.
    CellOfDay(11)->OnThisButtonClick();
    CellOfDay(11)->OnBlockClick();
    EXPECT_EQ(daily_->CurrentDaily, 62);
    // A future day chosen some other way is never played.
    daily_->ShowDailyDay(75, 16, false, true);
    EXPECT_FALSE(daily_->PlayButton->interactable);
}

TEST_F(DailyTest, ANewMonthShowsTheCupPopUpOfTheMonthBeforeOnce)
{
    // February 2027 covers days 32 to 59. Twelve solved days earn Bronze and leave 20 - 12 = 8
    // until Silver.
    Preferences::SetString(DailyController::KEY_CALENDAR,
                           CalendarText(365, {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43}));  // 12 in February
    Preferences::SetInt(DailyController::KEY_CURRENT_YEAR, 2027);
    Preferences::SetInt(DailyController::KEY_FIRSTINSTALL, 2);
    SetClock(2027, 3, 1);
    Create()->ShowDaily(false, false);
    ASSERT_TRUE(Visible(daily_->PopUpCupInfo));
    EXPECT_EQ(daily_->Month->text, "February");
    EXPECT_EQ(daily_->Info->text, "Solved 12 out of 28\n8 until Silver");
    EXPECT_EQ(daily_->Cup->sprite, trophy_->Bronze);
    // This month-year key records that February's pop-up has been shown, and it is what keeps the
    // second ShowDaily from opening it again.
    EXPECT_EQ(Preferences::GetString("2-2027", ""), "1");
    // Closed first, so that a visible pop-up after the next ShowDaily could only have been opened
    // by that call.
    daily_->onButtonCloseCupPopUpInfo();
    daily_->ShowDaily(false, false);
    EXPECT_FALSE(Visible(daily_->PopUpCupInfo));
}

TEST_F(DailyTest, TheTrophyScreenFillsTheReachableMonths)
{
    Preferences::SetString(DailyController::KEY_CALENDAR, CalendarText(365, {1, 2, 3}));
    Preferences::SetInt(DailyController::KEY_CURRENT_YEAR, 2027);
    SetClock(2027, 3, 10);
    Create();
    trophy_->ShowTrophy();
    EXPECT_TRUE(trophy_->isShow);
    ASSERT_EQ(trophy_->Months.size(), 12u);
    EXPECT_EQ(trophy_->Months[0]->Total->text, "3/31");
    EXPECT_EQ(trophy_->Months[1]->Total->text, "0/28");
    EXPECT_TRUE(trophy_->Months[2]->Enabled());
    // Index 3 is April, after today's month: such a cell is disabled and its total is left blank
    // instead of showing "0/30".
    EXPECT_FALSE(trophy_->Months[3]->Enabled());
    EXPECT_EQ(trophy_->Months[3]->Total->text, "");
    EXPECT_FALSE(trophy_->AchievementsButton->activeSelf());
    EXPECT_EQ(trophy_->Month->text, "March");

    // A month cell as the trophy screen draws it: 21 of 31 is silver.
    DailyMonth* cell = trophy_->Months[0];
    cell->numOfGameInMonth = 21;
    cell->cupType = dailycups::Silver;
    cell->numOfDayInMonth = 31;
    // The three fields are set before init because init draws the cup and the total from them.
    cell->init(1, trophy_);
    EXPECT_EQ(cell->cup->sprite, trophy_->Silver);
    EXPECT_EQ(cell->Total->text, "21/31");
    cell->onClick();
    EXPECT_EQ(trophy_->Info->text, "Solved 21 out of 31\n10 until Gold");

    bool opened = false;
    trophy_->showAchievements = [&] { opened = true; };
    // The button's visibility is settled in ShowTrophy, so the callback has to be in place before
    // this call; the first ShowTrophy ran without one and left the button hidden.
    trophy_->ShowTrophy();
    EXPECT_TRUE(trophy_->AchievementsButton->activeSelf());
    trophy_->onButtonAchievementsClick();
    EXPECT_TRUE(opened);
    // Opened from the daily screen, done uncovers it; opened alone, it goes back.
    bool back = false;
    trophy_->showPrevious = [&] { back = true; };
    daily_->ShowDaily(false, false);
    daily_->onButtonTrophyClick();
    trophy_->onButtonDoneClick();
    EXPECT_FALSE(back);
    // With the daily screen still open, Done would uncover it again and showPrevious would not
    // run.
    daily_->HideDaily();
    trophy_->ShowTrophy();
    trophy_->onButtonDoneClick();
    EXPECT_TRUE(back);
    EXPECT_FALSE(trophy_->isShow);
}

}  // namespace
