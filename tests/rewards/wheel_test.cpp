/*
 * Plays the prize wheel from the home screen's button to the stored prize. Open brings up the
 * pop-up, SeedFor makes the draw predictable, and SegmentUnderPointer reads the result from the
 * segments' positions, independently of what the wheel reports. StartWheel spins directly, while
 * OnTurnWheelHandle goes through the rewarded video first. The spin count, its time and the prizes
 * live in the preferences and carry over between spins, so tests set those keys first or compare
 * with values read before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ads/AdManager.h"
#include "ads/DebugAdBehaviour.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/WallClock.h"
#include "rewards/RewardsFixture.h"
#include "rewards/WheelPopUp.h"
#include "scene/Builders.h"
#include "scene/SceneKit.h"
#include "scene/WheelBuilder.h"
#include "support/RewardedVideos.h"
#include "ui/BaseScene.h"
#include "ui/BubbleManager.h"

namespace {

// The home screen's wheel button over a pop-up host, with the toast and the debug videos.
class WheelTest : public RewardsTest {
protected:
    void SetUp() override
    {
        RewardsTest::SetUp();
        scene::BuildToastHost();
        engine::GameObject* canvas = scene::kit::Canvas("MainCanvas");
        auto* host = canvas->AddComponentWith<BaseScene>([&](BaseScene& b) { b.canvas = canvas; });
        scene::BuildWheel(canvas, -400, 560);
        button_ = canvas->FindChild("Wheel")->GetComponent<WheelButton>();
        // Open looks for the pop-up in host_->currentPopups, so the button has to open it on this
        // same host.
        button_->host = host;
        host_ = host;
        testsupport::ReadyVideos();
    }
    WheelPopUp* Open()
    {
        button_->OpenWheelPopup();
        StepFrames(3);
        if (host_->currentPopups.empty()) return nullptr;
        // The list holds weak references, so the newest pop-up may already be gone. Callers get
        // null then, as when nothing opened, and must check for it.
        auto popup = host_->currentPopups.back().lock();
        return popup ? popup->GetComponent<WheelPopUp>() : nullptr;
    }
    static std::string Toast()
    {
        auto* t = tovrel::BubbleManager::Instance();
        return t && t->tipsText ? t->tipsText->text : std::string();
    }
    // A seed whose first draw lands on `segment`.
    static uint64_t SeedFor(const WheelPopUp& wheel, int segment)
    {
        // Each try seeds the shared generator and uses up its first draw, so the caller must seed
        // again with the result before spinning. This relies on the wheel's first draw being the
        // same Range(0, 100). Seeds start at 1 because 0 means none was found.
        for (uint64_t seed = 1; seed < 100000; ++seed) {
            engine::Random::Seed(seed);
            if (wheel.SegmentOf(engine::Random::Range(0, 100)) == segment) return seed;
        }
        return 0;
    }
    // The segment whose centre is highest on screen: the one under the pointer.
    static int SegmentUnderPointer(const WheelPopUp& wheel)
    {
        int best = -1;
        float top = -1e9f;
        for (size_t i = 0; i < wheel._wheelDatas.size(); ++i) {
            const float y = wheel._wheelDatas[i]->gameObject()->position().y;
            // Both assignments belong to the if. On equal heights the earlier segment stays, and
            // an empty wheel gives -1.
            if (y > top) top = y, best = static_cast<int>(i);
        }
        return best;
    }
    static int Stored(const std::string& key) { return engine::Preferences::GetInt(key, 0); }

    WheelButton* button_ = nullptr;
    BaseScene* host_ = nullptr;
};

TEST_F(WheelTest, DrawsMapToSegmentsWithBoundariesBelow)
{
    WheelPopUp* wheel = Open();
    ASSERT_NE(wheel, nullptr);
    // A boundary value belongs to the lower segment: 20 gives 0 and 21 gives 1. Of the 100 draws,
    // segment 0 takes 21, segments 1 to 3 take 20 each, 4 to 6 take 5 each, and 7 takes the last
    // 4.
    const std::pair<int, int> cases[] = {{0, 0},  {20, 0}, {21, 1}, {40, 1}, {41, 2}, {60, 2}, {61, 3}, {80, 3},
                                         {81, 4}, {85, 4}, {86, 5}, {90, 5}, {91, 6}, {95, 6}, {96, 7}, {99, 7}};
    for (auto [draw, segment] : cases) EXPECT_EQ(wheel->SegmentOf(draw), segment) << draw;
}

// Every segment: the wheel comes to rest with it under the pointer, and its prize is the one granted.
TEST_F(WheelTest, TheSegmentUnderThePointerAtRestIsThePrizeGranted)
{
    struct Prize {
        std::string label, key;
        int added;
        std::string toast;
    };
    // Segments 0 and 4 share a label and a key, as do 1 and 5. Only the amount and the toast tell
    // them apart.
    const Prize prizes[8] = {
        {"提示", "num_boosters_0", 1, "恭喜你获得 提示道具x1"}, {"排列", "num_boosters_1", 1, "恭喜你获得 排序道具1"},
        {"X20", "num_coins", 20, "恭喜你获得 金币x20"},         {"X50", "num_coins", 50, "恭喜你获得 金币x50"},
        {"提示", "num_boosters_0", 2, "恭喜你获得 提示道具x2"}, {"排列", "num_boosters_1", 2, "恭喜你获得 排序道具2"},
        {"X100", "num_coins", 100, "恭喜你获得 金币x100"},      {"X200", "num_coins", 200, "恭喜你获得 金币x200"},
    };
    for (int segment = 0; segment < 8; ++segment) {
        // Without the stored count each pass starts with the full five spins, so one spin leaves 4
        // every time.
        engine::Preferences::DeleteKey("Wheel_Count");
        WheelPopUp* wheel = Open();
        ASSERT_NE(wheel, nullptr);
        ASSERT_EQ(wheel->_wheelDatas.size(), 8u);
        const uint64_t seed = SeedFor(*wheel, segment);
        ASSERT_NE(seed, 0u);
        const Prize& p = prizes[segment];
        const int before = Stored(p.key);
        const int hintsBefore = Stored("num_boosters_0"), shufflesBefore = Stored("num_boosters_1");
        const int coinsBefore = Stored("num_coins");
        // SeedFor has already drawn from the generator, so it is seeded again right before the
        // spin.
        engine::Random::Seed(seed);
        wheel->StartWheel();
        // A spin lasts about 180 frames, so 200 are enough for it to finish and grant the prize.
        StepFrames(200);
        ASSERT_FALSE(wheel->isStart);
        EXPECT_EQ(wheel->lastResult, segment);
        // Eight segments are 45 degrees apart and the spin makes three full turns backwards.
        // Segment 3, for example, rests at -1080 + 135 = -945.
        EXPECT_EQ(wheel->Wheel->localRotation(), -1080.0f + 45.0f * segment);
        EXPECT_EQ(SegmentUnderPointer(*wheel), segment);
        EXPECT_EQ(wheel->_wheelDatas[static_cast<size_t>(segment)]->rewardDesc->text, p.label);
        EXPECT_EQ(Stored(p.key) - before, p.added) << segment;
        EXPECT_EQ(Toast(), p.toast);
        // Nothing else moved.
        EXPECT_EQ(Stored("num_boosters_0") + Stored("num_boosters_1") + Stored("num_coins"),
                  hintsBefore + shufflesBefore + coinsBefore + p.added);
        EXPECT_EQ(engine::Preferences::GetInt("Wheel_Count"), 4);
        EXPECT_EQ(Stored("HINT"), 0) << "the round's own hints are not a prize";
        wheel->OnClose();
        StepFrames(40);
    }
}

TEST_F(WheelTest, ASpinCostsAVideoTurnsForThreeSecondsAndEndsExactly)
{
    WheelPopUp* wheel = Open();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->countText->text, "剩余次数:5/5");
    wheel->OnTurnWheelHandle();
    // No frame has been stepped since the press, so the time is stored at the press and not when
    // the video ends.
    EXPECT_FALSE(engine::Preferences::GetString("Wheel_first_time", "").empty());
    ASSERT_TRUE(StepUntil([&] { return wheel->isStart; }, 600)) << "the video closes, the spin starts";
    int changes = 0, frames = 0;
    float angle = wheel->Wheel->localRotation();
    while (wheel->isStart && frames < 400) {
        StepFrames(1);
        ++frames;
        if (wheel->Wheel->localRotation() != angle) ++changes, angle = wheel->Wheel->localRotation();
    }
    EXPECT_FALSE(wheel->isStart);
    EXPECT_NEAR(frames / 60.0, 3.0, 0.1);
    // About 155 changes over some 180 frames means the angle moves in steps of 0.02 seconds and
    // not on every frame.
    EXPECT_LE(changes, static_cast<int>(3.1 / 0.02));
    // The comparison is exact: the wheel must end on the final angle itself, not just close to it.
    EXPECT_EQ(wheel->Wheel->localRotation(), wheel->finalAngle);
    EXPECT_EQ(wheel->countText->text, "剩余次数:4/5");
}

TEST_F(WheelTest, TheDailyCountComesBackTwentyFourHoursAfterTheLastSpin)
{
    struct Case {
        double hoursAgo;
        std::string storedTime;  // empty: the time of hoursAgo
        bool spinsLeft;
        std::string label;
    };
    // The stored count is 0 in each case, so only the age of the stored time decides. 23 hours
    // keeps it at 0, 25 hours brings back 5, and where a text is given hoursAgo goes unused.
    const Case cases[] = {
        {23, "", false, "剩余次数:0/5"},
        {25, "", true, "剩余次数:5/5"},
        {0, "yesterday-ish", true, "剩余次数:5/5"},  // unreadable: a full day's spins
    };
    for (const auto& c : cases) {
        engine::Preferences::SetInt("Wheel_Count", 0);
        engine::Preferences::SetString(
            "Wheel_first_time",
            c.storedTime.empty() ? engine::WallClock::Now().AddSeconds(-c.hoursAgo * 3600).ToString() : c.storedTime);
        WheelPopUp* wheel = Open();
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(wheel->countText->text, c.label) << c.hoursAgo;
        // A toast left from an earlier case would otherwise be taken for this one's, so it is
        // cleared just before the press.
        tovrel::BubbleManager::Instance()->tipsText->text.clear();
        wheel->OnTurnWheelHandle();
        // Two truths are compared, so the message must appear when no spins are left and must not
        // appear when some are.
        EXPECT_EQ(Toast() == "今日转盘次数已用尽", !c.spinsLeft) << c.hoursAgo;
        wheel->OnClose();
        StepFrames(40);
    }
}

TEST_F(WheelTest, ClosingDuringASpinGrantsItsPrizeOnce)
{
    WheelPopUp* wheel = Open();
    ASSERT_NE(wheel, nullptr);
    engine::Random::Seed(SeedFor(*wheel, 7));
    wheel->StartWheel();
    StepFrames(30);
    // The coins are read in mid-spin, so a prize granted at the start would show up as a
    // difference of 0.
    const int coins = Stored("num_coins");
    wheel->OnClose();
    // 30 frames before closing and 60 after make 90, about half a spin, so the 200 coins must come
    // from the closing and not from the wheel reaching its end.
    StepFrames(60);
    EXPECT_EQ(Stored("num_coins") - coins, 200);
    EXPECT_EQ(engine::Preferences::GetInt("Wheel_Count"), 4);
}

TEST_F(WheelTest, ASecondSpinWhileTurningIsIgnoredAndOpeningAgainKeepsThePose)
{
    WheelPopUp* wheel = Open();
    ASSERT_NE(wheel, nullptr);
    engine::Random::Seed(SeedFor(*wheel, 3));
    wheel->StartWheel();
    StepFrames(10);
    wheel->OnTurnWheelHandle();  // would start a second video
    StepUntil([] { return false; }, 300);
    EXPECT_EQ(engine::Preferences::GetInt("Wheel_Count"), 4) << "one prize, one spin";
    EXPECT_EQ(wheel->lastResult, 3);

    const float rest = wheel->Wheel->localRotation();
    wheel->OnShow();
    EXPECT_EQ(SegmentUnderPointer(*wheel), 3) << "the reset keeps the won segment under the pointer";
    // A remainder of zero means the reset moved the wheel by whole turns only: -945 and -225 look
    // the same on screen.
    EXPECT_FLOAT_EQ(std::fmod(wheel->Wheel->localRotation() - rest, 360.0f), 0.0f);
    // A second showing must not shift the wheel either, so repeated resets do not add up.
    wheel->OnShow();
    EXPECT_EQ(SegmentUnderPointer(*wheel), 3);
}

TEST_F(WheelTest, AVideoEndingAfterThePopUpClosedStartsNoSpin)
{
    WheelPopUp* wheel = Open();
    ASSERT_NE(wheel, nullptr);
    // A held video stays open until EndHeldShows, which lets the pop-up close first and the video
    // end afterwards.
    TovrelGames::ad::DebugAdBehaviour::nextShows = {TovrelGames::ad::DebugAdBehaviour::ShowResult::Held};
    wheel->OnTurnWheelHandle();
    wheel->OnClose();
    // The pop-up gets time to go away completely before the video reports its end.
    StepUntil([] { return false; }, 200);
    TovrelGames::ad::DebugAdBehaviour::EndHeldShows();
    StepUntil([] { return false; }, 200);
    // HasKey is stricter than reading the value: the count must not have been written at all.
    EXPECT_FALSE(engine::Preferences::HasKey("Wheel_Count")) << "no spin, no prize, no count spent";
    EXPECT_TRUE(host_->currentPopups.empty());
}

}  // namespace
