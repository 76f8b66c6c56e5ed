/*
 * Checks how the scene manager reads board layouts from text files into the parallel lists X_Pos,
 * Y_Pos and Z_Pos, and how CampaignLayout turns one entry of them into a board or a refusal. The
 * tests share one small asset tree, and the manager is created without loading it, so a test calls
 * LoadMapData, fills the lists by hand or runs the first frame itself. Levels are addressed by
 * their position in the lists, not by the number in the file name.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/ProgressFixture.h"

namespace {

using Lists = std::vector<std::vector<int>>;

// Levels 1, 2 (damaged: three slots) and 10 in the first folder, no second folder, level 21 in the
// third, and one layout in each of two daily folders.
class ProgressLayoutsTest : public ProgressTest {
protected:
    void SetUp() override
    {
        ProgressTest::SetUp();
        // Written in the order 10, 2, 1, so level order in the result cannot come from creation
        // order; sorting the names as text would also put 10 before 2.
        WriteLayout("Level/1-10", "Level", 10, "[10,12]", "[1,1]", "[0,0]");
        WriteLayout("Level/1-10", "Level", 2, "[2,4,6]", "[1,1,1]", "[0,0,0]");
        // Spaces inside the brackets and an empty part between commas must not damage a list:
        // "[1,,1]" is expected to load as {1, 1}.
        WriteLayout("Level/1-10", "Level", 1, "[ 1, 3 ]", "[1,,1]", "[0,1]");
        WriteAsset("Level/1-10/notes.txt", "[1]");
        WriteLayout("Level/21-30", "Level", 21, "[5,7]", "[2,2]", "[4,4]");
        WriteLayout("Daily/Daily-Pack1/Daily1-10", "Daily", 1, "[1,3]", "[1,1]", "[0,0]");
        WriteLayout("Daily/Daily-Pack2/Daily11-20", "Daily", 11, "[9,11]", "[3,3]", "[0,0]");
        MakeConfig(25);
        manager_ = MakeSceneManager();
    }

    SceneManager* manager_ = nullptr;
};

TEST_F(ProgressLayoutsTest, LoadsFoldersInLevelOrderAndAMissingFolderShiftsLaterLevels)
{
    manager_->LoadMapData();
    // Level 21 lands directly behind level 10, as an absent folder leaves no empty places. Damaged
    // level 2 keeps its place, so the levels after it do not move.
    EXPECT_EQ(manager_->X_Pos, (Lists{{1, 3}, {2, 4, 6}, {10, 12}, {5, 7}}));
    EXPECT_EQ(manager_->Y_Pos, (Lists{{1, 1}, {1, 1, 1}, {1, 1}, {2, 2}}));
    EXPECT_EQ(manager_->Z_Pos, (Lists{{0, 1}, {0, 0, 0}, {0, 0}, {4, 4}}));
    EXPECT_EQ(manager_->X_PosDaily, (Lists{{1, 3}, {9, 11}}));
    EXPECT_EQ(manager_->Y_PosDaily, (Lists{{1, 1}, {3, 3}}));

    auto lines = engine::Log::Recent(20);
    auto logged = [&](const std::string& part) {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("notes")) << "a resource without a level number is reported";
    EXPECT_TRUE(logged("level 2: layout damaged")) << "a damaged level is reported at load";
}

TEST_F(ProgressLayoutsTest, CampaignLayoutRefusesMissingAndDamagedLevels)
{
    manager_->LoadMapData();
    std::optional<board::Layout> first = manager_->CampaignLayout(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->x, (std::vector<int>{1, 3}));
    // Positions 1 to 4 hold the files of levels 1, 2, 10 and 21, so asking for 4 gives the layout
    // of level 21.
    ASSERT_TRUE(manager_->CampaignLayout(4));
    EXPECT_EQ(manager_->CampaignLayout(4)->z, (std::vector<int>{4, 4}));

    // 2 is damaged, 0 and -1 lie before the first position, and 5 is one past the four loaded. The
    // reason has to name the number that was asked for.
    for (int level : {2, 0, 5, -1}) {
        std::string why;
        EXPECT_EQ(manager_->CampaignLayout(level, &why), std::nullopt) << level;
        EXPECT_NE(why.find("level " + std::to_string(level)), std::string::npos) << why;
    }
}

TEST_F(ProgressLayoutsTest, CampaignLayoutChecksTheStructure)
{
    struct Case {
        const char* name;
        std::vector<int> x, y, z;
    };
    // The limits are tight for z: 4 is accepted in the layout of level 21, and 5 is refused here.
    const std::vector<Case> damaged = {
        {.name = "unequal lists", .x = {1, 3}, .y = {1}, .z = {0, 0}},
        {.name = "odd slot count", .x = {1, 3, 5}, .y = {1, 1, 1}, .z = {0, 0, 0}},
        {.name = "too few slots", .x = {}, .y = {}, .z = {}},
        {.name = "x off the grid", .x = {1, 20}, .y = {1, 1}, .z = {0, 0}},
        {.name = "x below 1", .x = {0, 2}, .y = {1, 1}, .z = {0, 0}},
        {.name = "y below 1", .x = {1, 3}, .y = {1, 0}, .z = {0, 0}},
        {.name = "z above the layers", .x = {1, 3}, .y = {1, 1}, .z = {0, 5}},
        {.name = "z below 0", .x = {1, 3}, .y = {1, 1}, .z = {-1, 0}},
    };
    for (const Case& c : damaged) {
        // Overwriting the public lists makes the case level 1 without any file or load.
        manager_->X_Pos = {c.x};
        manager_->Y_Pos = {c.y};
        manager_->Z_Pos = {c.z};
        std::string why;
        EXPECT_EQ(manager_->CampaignLayout(1, &why), std::nullopt) << c.name;
        EXPECT_NE(why.find("damaged"), std::string::npos) << c.name << ": " << why;
    }
    // A level whose y file was missing has no complete layout.
    manager_->X_Pos = {{1, 3}, {1, 3}};
    manager_->Y_Pos = {{1, 1}};
    manager_->Z_Pos = {{0, 0}, {0, 0}};
    // Y_Pos is one level shorter than the other two lists: level 1 is complete, and level 2 must
    // be refused instead of read past the end.
    EXPECT_TRUE(manager_->CampaignLayout(1));
    EXPECT_EQ(manager_->CampaignLayout(2), std::nullopt);
}

TEST_F(ProgressLayoutsTest, StartUpLoadsTheLayoutsBeforeTheProgress)
{
    engine::Engine::Step(1.0f / 60);
    EXPECT_EQ(manager_->X_Pos.size(), 4u);
    EXPECT_EQ(manager_->AllMapData.size(), 25u);
}

// Permissions bind only an ordinary user; as root both tests have nothing to show.
TEST_F(ProgressLayoutsTest, AnUnreadableFolderStopsAllFurtherLoading)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    std::filesystem::path folder = std::filesystem::path(assets_) / "Level/21-30";
    std::filesystem::permissions(folder, std::filesystem::perms::none);
    manager_->LoadMapData();
    // Access comes back before the checks, so the folder can be listed and removed again whatever
    // they find.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(manager_->X_Pos, (Lists{{1, 3}, {2, 4, 6}, {10, 12}}));
    EXPECT_TRUE(manager_->X_PosDaily.empty()) << "the daily packs are not loaded either";
}

TEST_F(ProgressLayoutsTest, AnUnreadableLayoutTextStopsAllFurtherLoading)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    // Only the y text is closed. A loader that appended x before reading y would leave a fourth
    // entry in X_Pos.
    std::filesystem::path file = std::filesystem::path(assets_) / "Level/21-30/Level_21_position_y.txt";
    std::filesystem::permissions(file, std::filesystem::perms::none);
    manager_->LoadMapData();
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    EXPECT_EQ(manager_->X_Pos.size(), 3u) << "the folder with the unreadable text is left out whole";
    EXPECT_TRUE(manager_->X_PosDaily.empty());
}

}  // namespace
