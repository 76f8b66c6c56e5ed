/*
 * Checks how spent lives come back over time, first as plain arithmetic on a State, then through
 * the preferences with the match manager and the badge. A State holds the count and the moment, in
 * seconds, when the next life is due, with 0 for no wait. No test really waits: the arithmetic
 * gets its time as an argument, and the others move the wall clock forward.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/EngineFixture.h"
#include "core/LivesClock.h"
#include "core/PuzzleMatchManager.h"
#include "engine/Preferences.h"
#include "engine/Text.h"
#include "engine/WallClock.h"
#include "progression/LivesBadge.h"

namespace {

using lives::State;
// Large enough that the case reaching 100 waits back still has a positive moment, since 0 means
// that there is none.
constexpr int64_t kNow = 1'000'000;
constexpr int64_t kWait = lives::kRefillSeconds;

// Each wait that has passed adds one life and moves the moment on by one wait, until the set is
// full and the moment becomes 0. With 1 life and a moment one wait and 5 seconds ago, two lives
// are due: the count becomes 3, and the next is due at now + wait - 5.
TEST(LivesClockTest, LivesComeBackOneAHalfHourUpToAFullSet)
{
    struct Case {
        const char* name;
        State before;
        int64_t now;
        State after;
    };
    const Case cases[] = {
        {"full set has no wait", {5, 0}, kNow, {5, 0}},
        {"a stale moment of a full set goes", {5, kNow - 10}, kNow, {5, 0}},
        {"more than full stays", {7, 0}, kNow, {7, 0}},
        {"still waiting", {3, kNow + 60}, kNow, {3, kNow + 60}},
        {"one due right now", {3, kNow}, kNow, {4, kNow + kWait}},
        {"two due, the third on its way", {1, kNow - kWait - 5}, kNow, {3, kNow + kWait - 5}},
        {"a long time away fills the set", {0, kNow - 100 * kWait}, kNow, {5, 0}},
        {"the last one due fills the set", {4, kNow}, kNow, {5, 0}},
        {"no moment stored starts a wait", {2, 0}, kNow, {2, kNow + kWait}},
        {"a moment beyond one wait (clock set back) starts again", {2, kNow + 10 * kWait}, kNow, {2, kNow + kWait}},
        {"a negative count is kept while waiting", {-3, kNow + 60}, kNow, {-3, kNow + 60}},
        {"a negative count comes back from none", {-3, kNow}, kNow, {1, kNow + kWait}},
    };
    for (const Case& c : cases) EXPECT_EQ(lives::Advance(c.before, c.now), c.after) << c.name;
}

// Lives already due are added before one is taken. With 2 lives and a moment one second past, the
// count goes to 3 and back to 2, and the next moment is one wait after the old one. Spending from
// 6 leaves 5, still a full set, so no wait starts.
TEST(LivesClockTest, SpendingStartsTheWaitOnlyFromAFullSetAndNeverGoesBelowNone)
{
    struct Case {
        const char* name;
        State before;
        State after;
    };
    const Case cases[] = {
        {"from a full set", {5, 0}, {4, kNow + kWait}},
        {"while waiting: the wait goes on", {4, kNow + 60}, {3, kNow + 60}},
        {"a life that came back is spent", {2, kNow - 1}, {2, kNow + kWait - 1}},
        {"none left", {0, kNow + 60}, {0, kNow + 60}},
        {"below none", {-2, kNow + 60}, {-2, kNow + 60}},
        {"above a full set", {6, 0}, {5, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(lives::Spend(c.before, kNow), c.after) << c.name;
}

class LivesTest : public EngineFixture {};

TEST_F(LivesTest, LeavingARoundWaitsForTheLifeAcrossRunsAndADamagedMomentIsMended)
{
    auto* match = engine::GameObject::Create("PuzzleMatchManager")->AddComponent<PuzzleMatchManager>();
    ASSERT_EQ(match->GetLives(), 5);
    match->RemoveLife();
    EXPECT_EQ(match->GetLives(), 4);
    EXPECT_EQ(lives::SecondsToNext(), kWait);
    ASSERT_TRUE(engine::Preferences::HasKey(lives::NextKey));

    // One second short of the wait nothing has come back; the next second completes it.
    engine::WallClock::Advance(kWait - 1);
    EXPECT_EQ(match->GetLives(), 4);
    EXPECT_EQ(lives::SecondsToNext(), 1);
    engine::WallClock::Advance(1);
    EXPECT_EQ(match->GetLives(), 5);
    EXPECT_EQ(lives::SecondsToNext(), 0);
    EXPECT_FALSE(engine::Preferences::HasKey(lives::NextKey)) << "a full set keeps no moment";

    // A moment that is not a number neither crashes nor locks the lives: the wait starts anew.
    engine::Preferences::SetInt(lives::CountKey, 1);
    engine::Preferences::SetString(lives::NextKey, "soon");
    EXPECT_EQ(match->GetLives(), 1);
    EXPECT_EQ(lives::SecondsToNext(), kWait);
    // The moment is stored as text in whole Unix seconds, so the clock's milliseconds are divided
    // by 1000.
    EXPECT_EQ(engine::Preferences::GetString(lives::NextKey),
              std::to_string(engine::WallClock::UnixMillis() / 1000 + kWait));
}

TEST_F(LivesTest, TheBadgeShowsTheCountAndTheWaitAndFollowsTheClock)
{
    auto* holder = engine::GameObject::Create("Lives");
    auto* count = engine::GameObject::Create("Count", holder)->AddComponent<engine::Text>();
    auto* wait = engine::GameObject::Create("Wait", holder)->AddComponent<engine::Text>();
    auto* badge = holder->AddComponentWith<LivesBadge>([&](LivesBadge& b) {
        b.count = count;
        b.wait = wait;
    });
    engine::Preferences::SetInt(lives::CountKey, 5);
    // The badge fills in its texts while frames run, so a frame is stepped before each reading.
    engine::Engine::StepFrames(1);
    EXPECT_EQ(count->text, "5");
    EXPECT_EQ(wait->text, LivesBadge::WaitText(0));

    // The first spend starts the wait and the second leaves it running, so after 65 seconds 1800 -
    // 65 = 1735 seconds remain, shown as 28:55.
    lives::SpendOne();
    lives::SpendOne();
    engine::WallClock::Advance(65);
    engine::Engine::StepFrames(1);
    EXPECT_EQ(count->text, "3");
    EXPECT_NE(wait->text.find("28:55"), std::string::npos) << wait->text;
    // Now 1865 seconds have passed since the first spend: one life came back at 1800 and the next
    // is due at 3600, so 3 becomes 4.
    engine::WallClock::Advance(kWait);
    engine::Engine::StepFrames(1);
    EXPECT_EQ(count->text, "4");
    EXPECT_NE(badge->DescribeJson().find("\"4\""), std::string::npos);
}

}  // namespace
