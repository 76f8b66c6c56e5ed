/*
 * Checks the calendar text, the cup thresholds and the month grid through direct calls, with no
 * scene and no stored keys. A calendar is text with one done-time-star entry per day of the year,
 * joined by "*" and counted from day 1. The tests make one with Fresh or Parse, change it through
 * Save, ExtendTo and Clear, and compare Text or single days. The cup and grid tests are tables in
 * which each row gives the inputs and the expected result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progression/DailyCalendar.h"

namespace {

TEST(DailyCalendarText, AFreshYearHasOneOpenEntryPerDay)
{
    struct Case {
        int year, days;
    };
    // 1900 and 2100 divide by 100 but not by 400, so they are not leap years; 2000 divides by 400
    // and is one.
    const Case cases[] = {{2023, 365}, {2024, 366}, {1900, 365}, {2000, 366}, {2100, 365}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        int days = DailyCalendar::DaysInYear(c.year);
        EXPECT_EQ(days, c.days);
        std::string text = DailyCalendar::Fresh(days);
        EXPECT_EQ(text.size(), size_t(6 * days - 1));  // "0-0-0" and a "*" between copies
        EXPECT_EQ(text.substr(0, 6), "0-0-0*");
        EXPECT_EQ(text.substr(text.size() - 6), "*0-0-0");
        EXPECT_EQ(DailyCalendar::Parse(text).Size(), days);
    }
}

TEST(DailyCalendarText, DamagedEntriesKeepWhatCanBeRead)
{
    struct Case {
        const char* text;
        bool done;
        int time, star;
        bool damaged;
    };
    // The three fields are read independently: in "1-abc-3" the time falls back to 0 but the 3
    // stars after it are kept. A missing field reads as 0, a fourth is ignored, and a done field
    // of 2 still counts as solved. Spaces around the numbers are not damage.
    const Case cases[] = {
        {.text = "1-95-2", .done = true, .time = 95, .star = 2, .damaged = false},
        {.text = "0-0-0", .done = false, .time = 0, .star = 0, .damaged = false},
        {.text = "1-abc-3", .done = true, .time = 0, .star = 3, .damaged = true},
        {.text = "1-95", .done = true, .time = 95, .star = 0, .damaged = true},
        {.text = "1-95-2-7", .done = true, .time = 95, .star = 2, .damaged = true},
        {.text = "2-40-1", .done = true, .time = 40, .star = 1, .damaged = true},
        {.text = "x-40-1", .done = false, .time = 40, .star = 1, .damaged = true},
        {.text = "", .done = false, .time = 0, .star = 0, .damaged = true},
        {.text = "garbage", .done = false, .time = 0, .star = 0, .damaged = true},
        {.text = " 1 - 30 - 3 ", .done = true, .time = 30, .star = 3, .damaged = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The damaged entry sits between two good ones, which must survive it.
        std::vector<std::string> problems;
        // The empty case yields two "*" in a row, which must still count as an entry; otherwise
        // the last day would move from 3 to 2.
        DailyCalendar calendar = DailyCalendar::Parse(std::string("1-10-3*") + c.text + "*1-20-1", &problems);
        ASSERT_EQ(calendar.Size(), 3);
        EXPECT_EQ(calendar.At(2).done, c.done);
        EXPECT_EQ(calendar.At(2).time, c.time);
        EXPECT_EQ(calendar.At(2).star, c.star);
        // Problems are counted per entry, not per field: "garbage" has one unreadable and two
        // missing fields but adds one note.
        EXPECT_EQ(problems.size(), c.damaged ? 1u : 0u);
        EXPECT_TRUE(calendar.IsDone(1));
        EXPECT_TRUE(calendar.IsDone(3));
        EXPECT_EQ(calendar.At(3).time, 20);
    }
}

TEST(DailyCalendarText, DaysOutsideTheCalendarReadOpenAndAreNotSaved)
{
    DailyCalendar calendar = DailyCalendar::Parse("1-5-1*1-6-2");
    EXPECT_FALSE(calendar.IsDone(0));
    EXPECT_FALSE(calendar.IsDone(3));
    // A range reaching past both ends is allowed; days outside the calendar add nothing to the
    // count.
    EXPECT_EQ(calendar.CountDone(-5, 400), 2);
    EXPECT_FALSE(calendar.Save(3, 50, 3));
    EXPECT_EQ(calendar.Text(), "1-5-1*1-6-2");
    calendar.ExtendTo(4);
    EXPECT_EQ(calendar.Text(), "1-5-1*1-6-2*0-0-0*0-0-0");
    calendar.Clear();
    EXPECT_EQ(calendar.Text(), "0-0-0*0-0-0*0-0-0*0-0-0");
}

TEST(DailyCalendarText, ASolvedBoardKeepsTheLowerTimeAndTheHigherStars)
{
    DailyCalendar calendar = DailyCalendar::Parse(DailyCalendar::Fresh(3));
    struct Step {
        int time, star;
        const char* entry;
    };
    // The steps build on one another. 120 is slower than 95, so just the stars rise; 80 lowers the
    // time while its single star leaves the 3 alone. A time of 0 does not replace 80 as a lower
    // time.
    const Step steps[] = {{95, 2, "1-95-2"}, {120, 3, "1-95-3"}, {80, 1, "1-80-3"}, {0, 0, "1-80-3"}};
    for (const Step& s : steps) {
        ASSERT_TRUE(calendar.Save(2, s.time, s.star));
        EXPECT_EQ(calendar.Text(), std::string("0-0-0*") + s.entry + "*0-0-0");
    }
}

TEST(DailyCups, TheCupFollowsTheSolvedDaysOfTheMonth)
{
    struct Case {
        int solved, days, cup;
        const char* text;
    };
    // Bronze needs 10 days and Silver 20, but Gold needs the whole month, so its distance depends
    // on the length: 20 of 28 leaves 8, and 30 of 31 is still Silver.
    const Case cases[] = {
        {0, 31, dailycups::None, "Solved 0 out of 31\n10 until Bronze"},
        {9, 30, dailycups::None, "Solved 9 out of 30\n1 until Bronze"},
        {10, 30, dailycups::Bronze, "Solved 10 out of 30\n10 until Silver"},
        {18, 30, dailycups::Bronze, "Solved 18 out of 30\n2 until Silver"},
        {19, 28, dailycups::Bronze, "Solved 19 out of 28\n1 until Silver"},
        {20, 28, dailycups::Silver, "Solved 20 out of 28\n8 until Gold"},
        {30, 31, dailycups::Silver, "Solved 30 out of 31\n1 until Gold"},
        {31, 31, dailycups::Gold, "Solved 31 out of 31\nGold is earned"},
        {28, 28, dailycups::Gold, "Solved 28 out of 28\nGold is earned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.solved) + " of " + std::to_string(c.days));
        EXPECT_EQ(dailycups::CupOf(c.solved, c.days), c.cup);
        EXPECT_EQ(dailycups::CupText(c.solved, c.days), c.text);
    }
    struct Toast {
        int count, cup;
    };
    // ToastCup gets no month length, so its Gold starts at a fixed 30, where CupOf gives Silver
    // for 30 of 31.
    for (Toast t : {Toast{9, dailycups::None}, Toast{10, dailycups::Bronze}, Toast{19, dailycups::Bronze},
                    Toast{20, dailycups::Silver}, Toast{29, dailycups::Silver}, Toast{30, dailycups::Gold}})
        EXPECT_EQ(dailycups::ToastCup(t.count), t.cup) << t.count;
}

TEST(DailyMonthGrid, TheFirstLandsOnItsWeekdayAndALongMonthCanNeedThirtySevenCells)
{
    struct Case {
        int year, month, firstWeekday, days, firstDayOfYear, cellsUsed;
    };
    // Weekdays count from Sunday as 0, and the cells used are the blanks before the first plus the
    // days: 6 + 31 = 37 for August 2026.
    const Case cases[] = {
        {2024, 4, 1, 30, 92, 31},                              // 1 April 2024, a Monday
        {2026, 8, 6, 31, 213, 37},                             // 1 August 2026, a Saturday: the longest grid
        {2027, 3, 1, 31, 60, 32},   {2026, 2, 0, 28, 32, 28},  // a Sunday: four whole weeks
        {2024, 12, 0, 31, 336, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        MonthGrid grid = MonthGrid::Of(c.year, c.month);
        EXPECT_EQ(grid.firstWeekday, c.firstWeekday);
        EXPECT_EQ(grid.days, c.days);
        EXPECT_EQ(grid.firstDayOfYear, c.firstDayOfYear);
        EXPECT_EQ(grid.CellsUsed(), c.cellsUsed);
        // For a month that starts on Sunday this asks for cell -1, so DayInCell must answer 0 for
        // a negative cell too.
        EXPECT_EQ(grid.DayInCell(c.firstWeekday - 1), 0);
        EXPECT_EQ(grid.DayInCell(c.firstWeekday), 1);
        EXPECT_EQ(grid.DayInCell(c.cellsUsed - 1), c.days);
        EXPECT_EQ(grid.DayInCell(c.cellsUsed), 0);
    }
}

}  // namespace
