/*
 * Checks the engine's date arithmetic and its replaceable wall clock against fixed expected
 * values. The date tests build values from calendar parts, ticks, Unix milliseconds or text, and
 * compare what the conversions give back. The clock tests change static state in WallClock, so the
 * fixture resets it after each test. Expected local times depend on the fixture's zone, which is
 * eight hours ahead of UTC for the dates used.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/WallClock.h"

using engine::DateTime;
using engine::WallClock;
using Kind = engine::DateTime::Kind;

namespace {

// Conversions go through the process time zone; pin it, and leave the wall clock unset after.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "Asia/Shanghai", 1);
        // Makes the C library take up the new TZ value; setenv alone only changes the environment.
        tzset();
    }
    void TearDown() override { WallClock::UseSystemClock(); }
};

TEST_F(ClockTest, DatesMapToTicksUnixMillisAndBack)
{
    struct Case {
        int year, month, day, hour, minute, second;
        int64_t ticks;
        int64_t unixMillis;
        // Counts from 0 for Sunday: 2000-12-31, a Sunday, expects 0.
        int dayOfWeek;
        // Counts from 1, so the last day of a leap year is 366.
        int dayOfYear;
    };
    // Ticks start at 0001-01-01 and run at 10,000 per millisecond. The 1969 row is one second
    // before the Unix epoch, so it has -1000 ms and 10,000,000 ticks fewer than UnixEpochTicks; it
    // also covers splitting a negative Unix time into parts.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, -62135596800000, 1, 1},
        {1970, 1, 1, 0, 0, 0, DateTime::UnixEpochTicks, 0, 4, 1},
        {1969, 12, 31, 23, 59, 59, 621355967990000000, -1000, 3, 365},
        {2000, 2, 29, 12, 0, 0, 630874224000000000, 951825600000, 2, 60},
        {2000, 12, 31, 0, 0, 0, 631138176000000000, 978220800000, 0, 366},
        {2024, 12, 31, 23, 59, 59, 638712863990000000, 1735689599000, 2, 366},
        {9999, 12, 31, 0, 0, 0, 3155378112000000000, 253402214400000, 5, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        DateTime t = DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, Kind::Utc);
        EXPECT_EQ(t.ticks, c.ticks);
        EXPECT_EQ(t.UnixMillis(), c.unixMillis);
        EXPECT_EQ(DateTime::FromUnixMillis(c.unixMillis).ticks, c.ticks);
        EXPECT_EQ(t.Year(), c.year);
        EXPECT_EQ(t.Month(), c.month);
        EXPECT_EQ(t.Day(), c.day);
        EXPECT_EQ(t.Hour(), c.hour);
        EXPECT_EQ(t.Minute(), c.minute);
        EXPECT_EQ(t.Second(), c.second);
        EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(t.Date(), DateTime::FromParts(c.year, c.month, c.day, 0, 0, 0, Kind::Utc));
    }
    // 1234 ms is one second and 234 ms; only the part below a second is returned.
    EXPECT_EQ(DateTime::FromUnixMillis(1234).Millisecond(), 234);
    EXPECT_EQ(DateTime::FromParts(2024, 3, 5, 6, 7, 8).ToString(), "2024-03-05 06:07:08");
}

TEST_F(ClockTest, LeapYearsAndMonthLengths)
{
    // Century years are leap years only when divisible by 400, hence 2000 but not 1900 or 2100.
    // The first entry spells out std::pair because the element type can't be deduced from the bare
    // braces after it.
    for (auto [year, leap] : {std::pair{1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}}) {
        EXPECT_EQ(DateTime::IsLeapYear(year), leap) << year;
        EXPECT_EQ(DateTime::DaysInMonth(year, 2), leap ? 29 : 28) << year;
    }
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 12), 31);
}

TEST_F(ClockTest, AddMonthsClampsTheDayAndKeepsTheTime)
{
    struct Case {
        DateTime from;
        int months;
        DateTime expected;
    };
    // A day past the end of the target month becomes that month's last day, so January 31 plus one
    // month is February 29 in 2024 and 28 in 2023. Going back 13 months from January 2024 crosses
    // two year boundaries to December 2022.
    const Case cases[] = {
        {DateTime::FromParts(2024, 1, 31, 10, 30, 0), 1, DateTime::FromParts(2024, 2, 29, 10, 30, 0)},
        {DateTime::FromParts(2023, 1, 31), 1, DateTime::FromParts(2023, 2, 28)},
        {DateTime::FromParts(2024, 3, 31), -1, DateTime::FromParts(2024, 2, 29)},
        {DateTime::FromParts(2024, 12, 15), 1, DateTime::FromParts(2025, 1, 15)},
        {DateTime::FromParts(2024, 1, 15), -13, DateTime::FromParts(2022, 12, 15)},
        {DateTime::FromParts(2024, 2, 29), 12, DateTime::FromParts(2025, 2, 28)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from.AddMonths(c.months).ToString(), c.expected.ToString())
            << c.from.ToString() << " + " << c.months;
    // 23:00 plus 3600.5 s is half a second past midnight on the leap day; ToString leaves out the
    // fraction.
    EXPECT_EQ(DateTime::FromParts(2024, 2, 28, 23).AddSeconds(3600.5).ToString(), "2024-02-29 00:00:00");
    EXPECT_EQ(DateTime::FromParts(2024, 2, 28).AddDays(2).ToString(), "2024-03-01 00:00:00");
}

TEST_F(ClockTest, LocalAndUtcDifferByEightHoursInShanghai)
{
    // 07:30 minus eight hours falls on the previous day, which here is also the previous month.
    DateTime local = DateTime::FromParts(2024, 6, 1, 7, 30, 0, Kind::Local);
    DateTime utc = local.ToUtc();
    EXPECT_EQ(utc.kind, Kind::Utc);
    EXPECT_EQ(utc.ToString(), "2024-05-31 23:30:00");
    EXPECT_EQ(utc.ToLocal(), local);
    EXPECT_EQ(utc.ToLocal().kind, Kind::Local);
    EXPECT_EQ(utc.ToUtc(), utc);  // already UTC: unchanged
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1, 8, 0, 0, Kind::Local).ToUtc().UnixMillis(), 0);
    // Sub-second parts survive the conversion.
    EXPECT_EQ(DateTime::FromUnixMillis(1500).ToLocal().ToUtc().UnixMillis(), 1500);
}

TEST_F(ClockTest, ParseAcceptsDateTimesAndDatesOnly)
{
    const std::pair<std::string, std::string> good[] = {
        {"2024-03-05T06:07:08", "2024-03-05 06:07:08"}, {"2024-03-05 06:07:08", "2024-03-05 06:07:08"},
        {"2024-03-05", "2024-03-05 00:00:00"},          {"2024-03-05T06:07", "2024-03-05 06:07:00"},
        {"2024-02-29T23:59:59", "2024-02-29 23:59:59"},
    };
    for (const auto& [text, expected] : good) {
        DateTime parsed;
        ASSERT_TRUE(DateTime::Parse(text, parsed)) << text;
        EXPECT_EQ(parsed.ToString(), expected);
        // The text carries no zone, so it's read as local time; a trailing Z is among the rejected
        // forms below.
        EXPECT_EQ(parsed.kind, Kind::Local);
    }
    const char* bad[] = {"",
                         "2024",
                         "2024-13-01",
                         "2023-02-29",
                         "2024-00-10",
                         "2024-03-05X06:07:08",
                         "2024-03-05T24:00:00",
                         "2024-03-05T06:60:00",
                         "2024-03-05T06:07:60",
                         "abcd-01-01",
                         "2024-03-05T06:07:08Z",
                         "2024-03-05T",
                         "24-03-05"};
    for (const char* text : bad) {
        // Preset to a date that no bad text contains, so a partial write by a failed parse would
        // show.
        DateTime parsed = DateTime::FromParts(2000, 1, 1);
        EXPECT_FALSE(DateTime::Parse(text, parsed)) << text;
        EXPECT_EQ(parsed, DateTime::FromParts(2000, 1, 1)) << "changed by a failed parse: " << text;
    }
}

TEST_F(ClockTest, SetClockStandsStillUntilAdvanced)
{
    DateTime start = DateTime::FromParts(2024, 12, 31, 23, 59, 59);
    WallClock::SetLocal(start);
    EXPECT_TRUE(WallClock::IsSet());
    EXPECT_EQ(WallClock::Now(), start);
    // A second read gives the same value, as reading doesn't move a set clock.
    EXPECT_EQ(WallClock::Now(), start);
    WallClock::Advance(1.5);
    // 23:59:59 plus 1.5 s is 00:00:00.500 in the new year; UTC, eight hours behind, is still at
    // 16:00 on December 31.
    EXPECT_EQ(WallClock::Now().ToString(), "2025-01-01 00:00:00");
    EXPECT_EQ(WallClock::Now().Millisecond(), 500);
    EXPECT_EQ(WallClock::UtcNow().ToString(), "2024-12-31 16:00:00");
    EXPECT_EQ(WallClock::UtcNow().kind, Kind::Utc);
    EXPECT_EQ(WallClock::UnixMillis(), 1735660800500);
}

TEST_F(ClockTest, UnsetClockFollowsTheSystemClock)
{
    WallClock::UseSystemClock();
    EXPECT_FALSE(WallClock::IsSet());
    int64_t system = static_cast<int64_t>(std::time(nullptr)) * 1000;
    WallClock::Advance(3600);  // ignored while following the system clock
    // std::time drops the fraction of a second, so the two readings can differ by up to a second
    // even when taken together. The 5000 ms tolerance covers that, yet is far below the 3,600,000
    // ms that Advance would add.
    EXPECT_NEAR(static_cast<double>(WallClock::UnixMillis()), static_cast<double>(system), 5000.0);
    // Local ticks count the local calendar time, so subtracting UTC ticks leaves the zone offset,
    // 28,800 s. The two clock reads happen at slightly different moments, hence the tolerance.
    EXPECT_NEAR(static_cast<double>((WallClock::Now().ticks - WallClock::UtcNow().ticks) / DateTime::TicksPerSecond),
                8 * 3600.0, 5.0);
}

}  // namespace
