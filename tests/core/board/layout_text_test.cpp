/*
 * Checks the path from resource text to layout lists, and the folder names that feed it.
 * ParseIntList reads one bracketed list, AppendLayoutFolder sorts a folder's resources by level
 * number into the x, y and z lists and returns a message for each name it cannot place, and
 * CampaignFolders and DailyFolders give the order in which folders are loaded. That order decides
 * a layout's index, and so its level.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/board/LayoutText.h"

using board::LayoutLists;

namespace {

using Ints = std::vector<int>;

struct ParseCase {
    const char* text;
    Ints expected;
};

TEST(LayoutTextTest, ParseIntListReadsBracketedLists)
{
    // Items are accepted or dropped whole: x5 and 7y yield nothing rather than 5 and 7, and an
    // empty item leaves no zero behind.
    const std::vector<ParseCase> cases = {
        {.text = "[12,14,16]", .expected = {12, 14, 16}},
        {.text = "[ 12, 14 ,16 ]", .expected = {12, 14, 16}},
        {.text = "[12,,14]", .expected = {12, 14}},
        {.text = "[-3,+4,x5,7y]", .expected = {-3, 4}},
        {.text = "[1,2,3]\n", .expected = {1, 2, 3}},       // saved with a final newline
        {.text = "[1,99999999999,2]", .expected = {1, 2}},  // out of range is not an integer
        {.text = "[]", .expected = {}},
        {.text = "[", .expected = {}},
        {.text = "", .expected = {}},
    };
    for (const auto& c : cases) EXPECT_EQ(board::ParseIntList(c.text), c.expected) << c.text;
}

TEST(LayoutTextTest, FolderLoadsInNumericLevelOrderAndSortsListsByName)
{
    // The input is shuffled on purpose. Sorting the names as text would put level 10 before level
    // 2.
    LayoutLists lists;
    const auto problems = board::AppendLayoutFolder(
        {
            {"Level/1-10/Level_10_position_x", "[10]"},
            {"Level/1-10/Level_2_position_z", "[0]"},
            {"Level/1-10/Level_1_position_y", "[3]"},
            {"Level/1-10/Level_2_position_x", "[2]"},
            {"Level/1-10/Level_1_position_x", "[1]"},
            {"Level/1-10/Level_10_position_y", "[30]"},
        },
        lists);
    EXPECT_TRUE(problems.empty());
    // Level 2 has no y and level 10 no z, yet no problem is reported and the lists simply come out
    // shorter. Index 1 is then level 2 in x but level 10 in y, so callers must compare the three
    // sizes.
    EXPECT_EQ(lists.x, (std::vector<Ints>{{1}, {2}, {10}}));
    EXPECT_EQ(lists.y, (std::vector<Ints>{{3}, {30}}));
    EXPECT_EQ(lists.z, (std::vector<Ints>{{0}}));
}

TEST(LayoutTextTest, FolderSkipsNamesWithoutLevelNumberAndSaysSo)
{
    LayoutLists lists = {.x = {{7}}, .y = {}, .z = {}};
    const auto problems = board::AppendLayoutFolder(
        {{"Level_a_position_x", "[1]"}, {"notes", "[2]"}, {"Level_3_position_x", "[3]"}}, lists);
    // Each bad name costs one message and does not keep level 3 from loading.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("Level_a_position_x"), std::string::npos);
    EXPECT_EQ(lists.x, (std::vector<Ints>{{7}, {3}}));  // appended after what was there
}

TEST(LayoutTextTest, CampaignFoldersCoverMaxLevelInTens)
{
    struct Case {
        int maxLevel;
        std::size_t count;
        const char* last;
    };
    // A partly filled ten still gets its whole folder: 605 ends with 601-610.
    for (const Case& c : {Case{600, 60, "Level/591-600"}, Case{605, 61, "Level/601-610"}, Case{10, 1, "Level/1-10"}}) {
        const auto folders = board::CampaignFolders(c.maxLevel);
        ASSERT_EQ(folders.size(), c.count) << c.maxLevel;
        EXPECT_EQ(folders.front(), "Level/1-10");
        EXPECT_EQ(folders.back(), c.last);
    }
    EXPECT_TRUE(board::CampaignFolders(1).empty());
}

TEST(LayoutTextTest, DailyFoldersRunPackByPack)
{
    const auto folders = board::DailyFolders();
    // Four packs of four folders, with numbering that starts again in each pack, so a folder's
    // index is 4 * (pack - 1) plus its place in the pack.
    ASSERT_EQ(folders.size(), 16u);
    EXPECT_EQ(folders[0], "Daily/Daily-Pack1/Daily1-10");
    EXPECT_EQ(folders[3], "Daily/Daily-Pack1/Daily31-40");
    EXPECT_EQ(folders[4], "Daily/Daily-Pack2/Daily1-10");
    EXPECT_EQ(folders[15], "Daily/Daily-Pack4/Daily31-40");
}

}  // namespace
