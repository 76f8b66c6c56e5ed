/*
 * Checks the text form of the level records, one group such as "+1-1-42" per level, through Fresh,
 * Format and Parse.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/UserData.h"

namespace {

TEST(ProgressUserDataTest, FreshStringUnlocksOnlyLevelOne)
{
    EXPECT_EQ(UserData::Fresh(3), "+1-0-0+0-0-0+0-0-0");
    EXPECT_EQ(UserData::Fresh(1), "+1-0-0");
    EXPECT_EQ(UserData::Fresh(0), "+1-0-0");  // still reads back
}

TEST(ProgressUserDataTest, FormatAndParseRoundTrip)
{
    // The level number is not written, so the round trip gives equal records only because they are
    // numbered 1, 2, 3 in order.
    std::vector<MapData> records = {MapData(1, 1, 1, 42), MapData(2, 1, 0, 0), MapData(3, 0, 0, 0)};
    std::string text = UserData::Format(records);
    EXPECT_EQ(text, "+1-1-42+1-0-0+0-0-0");
    EXPECT_EQ(UserData::Parse(text), records);
}

TEST(ProgressUserDataTest, ParseReadsGroupsByPosition)
{
    struct Case {
        const char* text;
        std::vector<MapData> expected;
    };
    // The place of a group gives the level: "+7" does not name level 7 but unlocks level 1.
    const std::vector<Case> cases = {
        {.text = "+1-0-0", .expected = {MapData(1, 1, 0, 0)}},
        {.text = "+7-1-30+0-0-0", .expected = {MapData(1, 1, 1, 30), MapData(2, 0, 0, 0)}},  // nonzero unlocks
        {.text = "+1-0-0-9", .expected = {MapData(1, 1, 0, 0)}},                             // extra parts ignored
        {.text = "+ 1-0 - 5", .expected = {MapData(1, 1, 0, 5)}},  // white space around fields
        {.text = "x+1-0-0", .expected = {MapData(1, 1, 0, 0)}},    // text before the first group is not a group
    };
    for (const Case& c : cases) EXPECT_EQ(UserData::Parse(c.text), c.expected) << c.text;
}

TEST(ProgressUserDataTest, ParseRefusesDamagedStrings)
{
    // One bad group refuses the whole string. A trailing "+" opens an empty group, "--" leaves an
    // empty field, and "0.5" is not a whole number.
    for (const char* text : {"", "1-0-0", "+1-0", "+1-0-0+", "+1-0-0+0-0", "+1-x-0", "+1-0-0.5", "+1--5-0",
                             "+1-0-99999999999", "+1-0-", "+-0-0"}) {
        std::string why;
        EXPECT_EQ(UserData::Parse(text, &why), std::nullopt) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

}  // namespace
