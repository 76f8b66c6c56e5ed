/*
 * Loads the layouts under the source tree's assets folder, checks them and lets an automatic
 * player clear them. ReadFolder turns files into name and text pairs, LoadAll passes these to
 * AppendLayoutFolder and gathers the x, y and z lists, and ExpectPlayable builds layout i from
 * entry i of the three lists. The list sizes are asserted before that loop, because the length of
 * x alone drives it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/board/AutoPlay.h"
#include "core/board/LayoutCheck.h"
#include "core/board/LayoutText.h"

namespace fs = std::filesystem;

namespace {

constexpr int FaceCount = 42, LayerCount = 5;

// Every text resource of one folder under the shipped assets, as the game's resource lookup names them.
std::vector<std::pair<std::string, std::string>> ReadFolder(const std::string& folder)
{
    std::vector<std::pair<std::string, std::string>> resources;
    const fs::path path = fs::path(MAHJONG_SOURCE_DIR) / "assets" / folder;
    // A missing folder gives an empty result, not an error; the asserted counts of 600 and 160
    // expose it later.
    if (!fs::is_directory(path)) return resources;
    // directory_iterator promises no order, so level order has to come from AppendLayoutFolder.
    for (const auto& entry : fs::directory_iterator(path)) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        resources.emplace_back(folder + "/" + entry.path().stem().string(), text.str());
    }
    return resources;
}

board::LayoutLists LoadAll(const std::vector<std::string>& folders)
{
    board::LayoutLists lists;
    for (const auto& folder : folders) {
        const auto problems = board::AppendLayoutFolder(ReadFolder(folder), lists);
        EXPECT_TRUE(problems.empty()) << folder << ": " << problems.front();
    }
    return lists;
}

// Every shipped layout must be dealable, look right on the play screen and clear under the game's
// own shuffle: a broken one would only show when a player reaches it.
void ExpectPlayable(const board::LayoutLists& lists, const std::string& what, std::mt19937& random)
{
    // The upper bound is exclusive: (0, 42) draws 0 to 41. The distribution includes both ends,
    // hence max - 1, and needs min <= max, hence the early return of min for an empty range.
    const board::RandomRange range = [&random](int min, int max) {
        return max <= min ? min : std::uniform_int_distribution<int>(min, max - 1)(random);
    };
    for (std::size_t i = 0; i < lists.x.size(); ++i) {
        const board::Layout layout{.x = lists.x[i], .y = lists.y[i], .z = lists.z[i]};
        const std::string name = what + " " + std::to_string(i + 1);
        if (const auto fault = board::CheckStructure(layout, LayerCount)) {
            ADD_FAILURE() << name << ": " << *fault;
            continue;
        }
        const auto faults = board::CheckGeometry(layout, LayerCount);
        EXPECT_TRUE(faults.empty()) << name << ": " << faults.front();
        EXPECT_TRUE(board::AutoPlay(layout, FaceCount, LayerCount, range).cleared) << name;
    }
}

TEST(LayoutAssetsTest, EveryShippedLayoutLoadsPassesTheChecksAndClears)
{
    const auto campaign = LoadAll(board::CampaignFolders(600));
    const auto daily = LoadAll(board::DailyFolders());
    // Sixty folders of ten levels. The three lists grow independently, so each is counted: one
    // absent y file would pair later levels with the wrong rows.
    ASSERT_EQ(campaign.x.size(), 600u);
    ASSERT_EQ(campaign.y.size(), 600u);
    ASSERT_EQ(campaign.z.size(), 600u);
    ASSERT_EQ(daily.x.size(), 160u);
    ASSERT_EQ(daily.y.size(), 160u);
    ASSERT_EQ(daily.z.size(), 160u);

    // The generator carries on from campaign to daily, so adding a level changes the deals after
    // it.
    std::mt19937 random(7);
    ExpectPlayable(campaign, "level", random);
    ExpectPlayable(daily, "daily", random);

    // A repeat means identical lists in identical slot order.
    std::set<std::vector<std::vector<int>>> seen;
    for (std::size_t i = 0; i < campaign.x.size(); ++i)
        EXPECT_TRUE(seen.insert({campaign.x[i], campaign.y[i], campaign.z[i]}).second)
            << "level " << i + 1 << " repeats";
}

}  // namespace
