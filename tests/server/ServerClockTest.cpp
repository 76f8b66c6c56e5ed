// The server clock's text form, which the test hook answers and logs, for times from 1970 to the
// last year the hook can set, and read back by ParseUtc.
#include "ServerClock.h"

#include <gtest/gtest.h>

namespace {

using mahjong::server::ServerClock;

TEST(ServerClock, FormatsAndReadsBackEveryYearItCanBeSetTo)
{
    const struct {
        int64_t ms;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {1'798'761'600'999, "2027-01-01T00:00:00Z"},  // milliseconds are cut, not rounded
        {1'835'481'599'000, "2028-02-29T23:59:59Z"},
        // Past 2262 a count of nanoseconds no longer fits in 64 bits.
        {9'223'372'800'000, "2262-04-12T00:00:00Z"},
        {11'022'134'400'000, "2319-04-13T00:00:00Z"},
        {253'402'300'799'000, "9999-12-31T23:59:59Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ServerClock::FormatUtc(c.ms), c.text);
        int64_t back = -1;
        ASSERT_TRUE(ServerClock::ParseUtc(c.text, back));
        EXPECT_EQ(back, c.ms / 1000 * 1000);
    }
}

TEST(ServerClock, ATimeBefore1970IsFormattedAsItsDate)
{
    EXPECT_EQ(ServerClock::FormatUtc(-1), "1969-12-31T23:59:59Z");
    EXPECT_EQ(ServerClock::FormatUtc(-86'400'000LL * 365), "1969-01-01T00:00:00Z");
}

}  // namespace
