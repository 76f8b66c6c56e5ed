/*
 * Pins down the text a round shows: the clock, the loading percentage and the title of a level or
 * daily board. All of these are plain functions from values to strings, so each test is a table of
 * inputs and exact results, with the limits and invalid inputs included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RoundTime.h"
#include "core/RoundTitle.h"

namespace {

TEST(RoundTime, ClockTextCapsMinutesAt99)
{
    struct Case {
        int seconds;
        const char* text;
    };
    // 5939 s is 98 minutes and 59 seconds, the last value before the cap. 6000 s would be 100
    // minutes and still reads 99, and a negative time reads as zero.
    const std::vector<Case> cases{
        {0, "00 : 00"},    {59, "00 : 59"},   {61, "01 : 01"},   {95, "01 : 35"}, {120, "02 : 00"},
        {5939, "98 : 59"}, {5940, "99 : 00"}, {6000, "99 : 00"}, {-5, "00 : 00"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatRoundTime(c.seconds), c.text) << c.seconds;
}

TEST(RoundTime, LoadingPercentRoundsHalvesToEven)
{
    struct Case {
        float value;
        const char* text;
    };
    // 0.125 and 0.375 are exact in binary, so they give true halves: 12.5 goes down to the even 12
    // and 37.5 goes up to the even 38.
    const std::vector<Case> cases{
        {0, "0%"},
        {0.125f, "12%"},
        {0.375f, "38%"},
        {0.5f, "50%"},
        {0.999f, "100%"},
        {1, "100%"},
        // Out of range progress is clamped rather than shown as -20% or 150%.
        {-0.2f, "0%"},
        {1.5f, "100%"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatLoadingPercent(c.value), c.text) << c.value;
}

TEST(RoundTitle, NamesTheLevelOrTheDailyBoardsDate)
{
    EXPECT_EQ(roundtitle::Level(7), "LEVEL 7");
    EXPECT_EQ(roundtitle::Level(601), "LEVEL 601") << "a faker level's own number";
    struct Case {
        int year, day;
        bool chinese;
        const char* text;
    };
    // Days count from 1 within the year. Day 102 of 2026 is 12 April, because January to March
    // take 31 + 28 + 31 = 90 days. In the leap year 2024, day 60 is 29 February and day 366 is 31
    // December. A day or year of 0 gives the title without a date.
    const std::vector<Case> cases{
        {2026, 102, false, "Daily 4/12"}, {2026, 102, true, "每日挑战 4月12日"},
        {2027, 1, false, "Daily 1/1"},    {2024, 366, true, "每日挑战 12月31日"},
        {2024, 60, false, "Daily 2/29"},  {2027, 0, false, "Daily"},
        {0, 5, true, "每日挑战"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundtitle::Daily(c.year, c.day, c.chinese), c.text) << c.year << " " << c.day;
}

}  // namespace
