/*
 * Checks how stars are stored per level and in total, how subscribers hear of a new total, and
 * which defaults and level queries PuzzleMatchManager supplies. AddStar compares the new number
 * with the level's stored one, adds only the gain to "num_stars" and calls the subscribers only
 * when there is a gain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ProgressFixture.h"
#include "core/PuzzleMatchManager.h"
#include "core/StarsSystem.h"

using engine::Preferences;

namespace {

TEST_F(ProgressTest, AddStarOnlyRaisesAndTellsSubscribers)
{
    struct Case {
        const char* name;
        int level, num;
        int levelStars, total;  // stored afterwards
        bool told;
    };
    // One run in order, like a player replaying levels.
    const std::vector<Case> cases = {
        {.name = "first win", .level = 1, .num = 2, .levelStars = 2, .total = 2, .told = true},
        {.name = "fewer stars", .level = 1, .num = 1, .levelStars = 2, .total = 2, .told = false},
        {.name = "same stars", .level = 1, .num = 2, .levelStars = 2, .total = 2, .told = false},
        {.name = "more stars", .level = 1, .num = 3, .levelStars = 3, .total = 3, .told = true},
        {.name = "another level", .level = 4, .num = 1, .levelStars = 1, .total = 4, .told = true},
    };
    // Nothing is cleared between the cases: level 1 going from 2 to 3 stars adds just 1 to the
    // total, and the first star of level 4 makes it 4.
    StarsSystem stars;
    std::vector<int> heard;
    stars.Subscribe([&](int total) { heard.push_back(total); });
    for (const Case& c : cases) {
        heard.clear();
        stars.AddStar(c.level, c.num);
        EXPECT_EQ(Preferences::GetInt("level_stars_" + std::to_string(c.level)), c.levelStars) << c.name;
        EXPECT_EQ(Preferences::GetInt("num_stars"), c.total) << c.name;
        // Subscribers receive the total over all levels, once per gain, not the stars of the
        // level.
        EXPECT_EQ(heard, c.told ? std::vector<int>{c.total} : std::vector<int>{}) << c.name;
    }
}

TEST_F(ProgressTest, StarSubscribersRunInOrderUntilUnsubscribed)
{
    StarsSystem stars;
    std::vector<std::string> calls;
    int first = stars.Subscribe([&](int) { calls.push_back("first"); });
    // Placed between two good subscribers: its exception must neither stop the third nor leave
    // AddStar.
    stars.Subscribe([&](int) { throw std::runtime_error("broken subscriber"); });
    stars.Subscribe([&](int) { calls.push_back("third"); });
    stars.AddStar(1, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    stars.Unsubscribe(first);
    // A token that was never given out is ignored.
    stars.Unsubscribe(999);
    calls.clear();
    // Two stars beat the stored one; without a gain no subscriber would be called and the check
    // would prove nothing.
    stars.AddStar(1, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"third"}));
}

TEST_F(ProgressTest, PuzzleMatchManagerFillsOnlyAbsentKeys)
{
    // Set before the component is added, because its creation fills the absent keys.
    Preferences::SetInt("num_coins", 7);
    // A stored 0 counts as present and must not turn into the default 1.
    Preferences::SetInt("music_enabled", 0);
    auto* manager = engine::GameObject::Create("PuzzleMatchManager")->AddComponent<PuzzleMatchManager>();
    EXPECT_EQ(PuzzleMatchManager::instance, manager);
    EXPECT_EQ(manager->StartSystem, &manager->stars);
    EXPECT_EQ(Preferences::GetInt("num_lives"), 5);
    EXPECT_EQ(Preferences::GetInt("num_coins"), 7);
    EXPECT_EQ(Preferences::GetInt("sound_enabled"), 1);
    EXPECT_EQ(Preferences::GetInt("music_enabled"), 0);
    EXPECT_EQ(Preferences::GetInt("notifications_enabled"), 1);

    EXPECT_EQ(manager->GetLives(), 5);
    // Six removals from five lives: the count stops at 0.
    for (int i = 0; i < 6; ++i) manager->RemoveLife();
    EXPECT_EQ(manager->GetLives(), 0);
}

TEST_F(ProgressTest, PuzzleMatchManagerLevelQueries)
{
    auto* manager = engine::GameObject::Create("PuzzleMatchManager")->AddComponent<PuzzleMatchManager>();
    struct Case {
        int nextLevel;  // -1: absent
        int value;
        int netMaxLevel;
    };
    // The result is the larger of the value and "next_level" minus one: 10 and 3 give 9, 10 and 12
    // give 12. With INT_MIN the subtraction must not wrap round to a huge level.
    for (Case c : {Case{-1, 3, 3}, Case{10, 3, 9}, Case{10, 12, 12}, Case{INT_MIN, INT_MIN, INT_MIN}}) {
        Preferences::DeleteKey("next_level");
        if (c.nextLevel != -1) Preferences::SetInt("next_level", c.nextLevel);
        manager->SetMaxLevel(c.value);
        EXPECT_EQ(manager->netMaxLevel, c.netMaxLevel) << c.nextLevel << " " << c.value;
    }
    manager->netMaxLevel = 9;
    manager->lastSelectedFakerLevel = 9;
    // The selected level must lie above netMaxLevel; being equal is not enough.
    EXPECT_FALSE(manager->canCreatRedEnvelope());
    manager->lastSelectedFakerLevel = 10;
    EXPECT_TRUE(manager->canCreatRedEnvelope());

    EXPECT_EQ(manager->GetRewardName(0), "提示");
    EXPECT_EQ(manager->GetRewardName(1), "重新排列");
    EXPECT_EQ(manager->GetRewardName(2), "");
}

}  // namespace
