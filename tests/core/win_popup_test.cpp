/*
 * Checks what a win does once the pop-up receives its result. SetStars is the centre: it shows
 * stars and time, updates the campaign records, warns when they could not be written, and may
 * offer a review. CPADCount then counts the ended round towards an interstitial, unless a review
 * was offered for it. The tests call these methods directly and look at preferences, the match
 * manager and logged calls.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/DebugAdAdapter.h"
#include "ads/DebugAdBehaviour.h"
#include "common/AndroidBridge.h"
#include "config/Lang.h"
#include "core/RoundFixture.h"
#include "core/WinPopup.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Text.h"

namespace {

using engine::Preferences;

// A win pop-up with its three star objects and time text, not opened through the host.
class WinPopupTest : public RoundFixture {
protected:
    void SetUp() override
    {
        RoundFixture::SetUp();
        // The flag is static and outlives the pop-up, so a value left by one test would otherwise
        // reach the next.
        WinPopup::CommentPrompt = false;
        engine::GameObject* root = engine::GameObject::CreateUI("WinPopup", nullptr);
        popup_ = root->AddComponentWith<WinPopup>([&](WinPopup& p) {
            for (int i = 0; i < 3; ++i)
                p.starImages.push_back(engine::GameObject::CreateUI("Star" + std::to_string(i), root));
            p.timeText = engine::GameObject::CreateUI("Time", root)->AddComponent<engine::Text>();
            p.notSavedText = engine::GameObject::CreateUI("NotSaved", root)->AddComponent<engine::Text>();
        });
    }

    std::vector<bool> StarsShown() const
    {
        std::vector<bool> shown;
        for (auto* star : popup_->starImages) shown.push_back(star->activeSelf());
        return shown;
    }

    WinPopup* popup_ = nullptr;
};

TEST_F(WinPopupTest, CampaignWinRecordsFrontierBestTimeAndStars)
{
    struct Case {
        const char* name;
        std::optional<int> frontier;  // stored "next_level"
        int selected;                 // level whose start pop-up opened last
        float priorTime;              // stored "level_time_" + level, 0: none
        int priorStars;               // stored "level_stars_" + level
        int stars, time;
        int nextLevel;  // "next_level" afterwards
        bool unlocked;
        float bestTime;
        int storedStars;
    };
    // The frontier is the highest open level, and a missing or zero value counts as 1. Winning
    // level 5 at frontier 5 moves it to 6, while replaying level 1 leaves it at 5. Time and stars
    // are kept separately: a replay in 80 s with one star stores the 80 but keeps the earlier two
    // stars.
    const std::vector<Case> cases{
        {"first win of level 1", std::nullopt, 1, 0, 0, 2, 95, 2, true, 95, 2},
        {"frontier stored as 0 reads as 1", 0, 1, 0, 0, 3, 95, 2, true, 95, 3},
        {"slower replay keeps the best", 5, 1, 95, 2, 1, 120, 5, false, 95, 2},
        {"faster replay stores it", 5, 1, 95, 2, 1, 80, 5, false, 80, 2},
        {"winning the frontier moves it", 5, 5, 0, 0, 3, 140, 6, true, 140, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::DeleteAll();
        // Zero in the table means that no record exists, so the key is left out and not stored as
        // 0.
        if (c.priorStars > 0) Preferences::SetInt("level_stars_" + std::to_string(c.selected), c.priorStars);
        if (c.frontier) Preferences::SetInt("next_level", *c.frontier);
        if (c.priorTime > 0) Preferences::SetFloat("level_time_" + std::to_string(c.selected), c.priorTime);
        match_->lastSelectedFakerLevel = c.selected;
        // Starts from the opposite of the expected value, so the check below passes only if
        // SetStars wrote the flag, whether to true or to false.
        match_->unlockedNextLevel = !c.unlocked;

        popup_->SetStars(c.stars, c.time, c.selected);

        EXPECT_EQ(Preferences::GetInt("next_level"), c.nextLevel);
        EXPECT_EQ(match_->unlockedNextLevel, c.unlocked);
        EXPECT_FLOAT_EQ(Preferences::GetFloat("level_time_" + std::to_string(c.selected)), c.bestTime);
        EXPECT_EQ(Preferences::GetInt("level_stars_" + std::to_string(c.selected)), c.storedStars);
    }
    EXPECT_TRUE(Logged("trackEvent:level_Win"));
}

TEST_F(WinPopupTest, DailyWinWritesNoCampaignRecords)
{
    // The same level 1 win in campaign mode would write records, as the first row of the table
    // above shows, so the mode alone accounts for the missing keys. HasKey is used because a
    // stored 0 would also be wrong.
    game_->m_GameMode = SceneManager::GameMode::Daily;
    match_->lastSelectedFakerLevel = 1;
    popup_->SetStars(3, 90, 1);
    for (const char* key : {"next_level", "level_time_1", "level_stars_1", "num_stars"})
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
    EXPECT_FALSE(Logged("trackEvent:level_Win"));
    EXPECT_EQ(popup_->timeText->text, "01 : 30");
    EXPECT_EQ(StarsShown(), (std::vector<bool>{true, true, true}));
}

TEST_F(WinPopupTest, ShowsTheTimeAndOnlyTheEarnedStars)
{
    struct Case {
        int stars, time;
        std::vector<bool> shown;
        const char* text;
    };
    // One pop-up serves all rows, so SetStars must set every star anew: the first row hides all
    // three and the next has to bring two back.
    const std::vector<Case> cases{
        {0, 6000, {false, false, false}, "99 : 00"},
        {2, 61, {true, true, false}, "01 : 01"},
        {3, 59, {true, true, true}, "00 : 59"},
        {7, 10, {true, true, true}, "00 : 10"},  // a count out of range shows at most three
    };
    for (const Case& c : cases) {
        popup_->SetStars(c.stars, c.time, 1);
        EXPECT_EQ(StarsShown(), c.shown) << c.stars;
        EXPECT_EQ(popup_->timeText->text, c.text);
    }
}

// A disk that fills during the round: the win's records fail, and the pop-up says the progress
// was not saved instead of showing it as kept. Once writes reach the disk again the note goes.
TEST_F(WinPopupTest, AWinThatCouldNotBeWrittenSaysSo)
{
    match_->lastSelectedFakerLevel = 1;
    engine::GameObject* note = popup_->notSavedText->gameObject();

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. Ignoring
    // it first turns the event into an ordinary failed write that the code under test can report.
    auto savedSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    // The hard limit stays as it was, since a process without privileges may raise its soft limit
    // again only up to the hard one.
    full.rlim_cur = 1;  // no file may grow any more
    setrlimit(RLIMIT_FSIZE, &full);
    popup_->SetStars(3, 90, 1);
    // The limit is lifted before the signal handler returns and before any check runs, so that no
    // later write, including the test's own output, meets the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedSignal);
    EXPECT_TRUE(note->activeSelf());
    EXPECT_EQ(popup_->notSavedText->text, TovrelGames::i18n::Lang::Instance().translate("ProgressNotSaved"));
    EXPECT_EQ(StarsShown(), (std::vector<bool>{true, true, true})) << "the round was won all the same";

    // 80 s beats the earlier 90 s, so this win has a new best time to store. The note must be
    // hidden by this call, because the same pop-up object is still in use.
    popup_->SetStars(3, 80, 1);
    EXPECT_FALSE(note->activeSelf());
}

TEST_F(WinPopupTest, ReviewIsOfferedOnceFromTheConfiguredLevel)
{
    // Each comparison adds 0 or 1, so the result is the number of ShowComment calls recorded so
    // far, not just those since the last check.
    auto reviewCalls = [] {
        int calls = 0;
        for (const BridgeCall& call : AndroidBridge::Calls()) calls += call.member == "ShowComment";
        return calls;
    };
    popup_->SetStars(3, 60, 4);  // below the packed default openCommentPromptLevel 5
    EXPECT_FALSE(WinPopup::CommentPrompt);
    EXPECT_EQ(reviewCalls(), 0);
    // Level 5 meets the limit, so the review is offered and Comment_Prompt is stored. Level 6
    // would qualify too, but the stored value prevents a second offer. The static flag describes
    // the current win alone, while the preference remembers that the offer was made.
    popup_->SetStars(3, 60, 5);
    EXPECT_TRUE(WinPopup::CommentPrompt);
    EXPECT_EQ(Preferences::GetInt("Comment_Prompt"), 1);
    EXPECT_EQ(reviewCalls(), 1);
    popup_->SetStars(3, 60, 6);
    EXPECT_FALSE(WinPopup::CommentPrompt);  // cleared for every new pop-up
    EXPECT_EQ(reviewCalls(), 1);
}

// Closing the pop-up counts ended rounds towards the "OverLevel" interstitial.
class RoundEndInterstitialTest : public WinPopupTest {
protected:
    // The base fixture comes first because it creates the pop-up. The debug ad state is static, so
    // it is reset both here and in TearDown, and a test that changes it does not affect its
    // neighbours.
    void SetUp() override
    {
        WinPopupTest::SetUp();
        TovrelGames::ad::DebugAdBehaviour::Reset();
        TovrelGames::ad::AdManager::Instance()->adAdapterInstance = std::make_shared<TovrelGames::ad::DebugAdAdapter>();
    }
    void TearDown() override
    {
        TovrelGames::ad::DebugAdBehaviour::Reset();
        WinPopupTest::TearDown();
    }
};

TEST_F(RoundEndInterstitialTest, EverySecondRoundShowsTheInterstitial)
{
    // The first round raises the count to 1 without an ad. Closing the pop-up counts the second,
    // which shows the interstitial and returns the count to 0.
    popup_->CPADCount();
    EXPECT_EQ(match_->currCPTime, 1);
    EXPECT_FALSE(Logged("#########显示插屏"));
    popup_->Close();  // the close handler is the same count
    EXPECT_EQ(match_->currCPTime, 0);
    EXPECT_TRUE(Logged("#########显示插屏"));
}

TEST_F(RoundEndInterstitialTest, RoundWithTheReviewPromptIsNotCounted)
{
    // Set by hand in place of a real offer through SetStars. One round then brings no count at
    // all, so a player is not given a review prompt and a step towards an ad together.
    WinPopup::CommentPrompt = true;
    popup_->CPADCount();
    EXPECT_EQ(match_->currCPTime, 0);
}

TEST_F(RoundEndInterstitialTest, NoReadyAdKeepsTheCount)
{
    // With no ad ready the count passes two and reaches 3. The return to 0 belongs to showing the
    // ad, not to reaching the second round, so rounds played without one are not lost.
    TovrelGames::ad::DebugAdBehaviour::alwaysReady = false;
    for (int i = 0; i < 3; ++i) popup_->CPADCount();
    EXPECT_EQ(match_->currCPTime, 3);
    EXPECT_FALSE(Logged("#########显示插屏"));
}

}  // namespace
