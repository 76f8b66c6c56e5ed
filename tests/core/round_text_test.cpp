#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RoundTime.h"

namespace {

TEST(RoundTime, ClockTextCapsMinutesAt99)
{
    struct Case {
        int seconds;
        const char* text;
    };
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

}  // namespace
