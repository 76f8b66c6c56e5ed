/*
 * Checks the start pop-up of a level, its reward box and the star counter. A displayed level may
 * be a faker one, which is played as a real level drawn at random once and kept under
 * PlayerFakerLevelN. Stars, best time and the reported level follow the displayed number, while
 * the round that starts uses the real one. OpenStart opens the pop-up through the host, and tests
 * close it and step frames before opening the next, because Open returns the first live pop-up of
 * a path.
 */
#include <string>

#include "progression/GetRewardPopup.h"
#include "progression/StarBar.h"
#include "start_fixture.h"
#include "support/RewardedVideos.h"

namespace {

using engine::Preferences;

class StartPopupTest : public StartFixture {
protected:
    // Here a star is lit when its object is active; its sprite plays no part, unlike on the level
    // buttons.
    static int LitStars(const StartGamePopup* popup)
    {
        int lit = 0;
        for (const engine::Image* star : {popup->star1Image, popup->star2Image, popup->star3Image})
            if (star->gameObject()->activeSelf()) ++lit;
        return lit;
    }
};

// Fractions are cut off, so 59.6 stays 59, and negative times count as 0. Only the minutes are
// capped: 7000 s is 116 min 40 s and shows as 99 : 40.
TEST(StartGamePopupTime, BestTimesShowWholeMinutesUpTo99AndTheSecondsLeft)
{
    struct Case {
        float seconds;
        const char* shown;
    } cases[] = {{125.7f, "02 : 05"}, {59.6f, "00 : 59"}, {7000, "99 : 40"},
                 {0, "00 : 00"},      {-3, "00 : 00"},    {5999.9f, "99 : 59"}};
    for (const Case& c : cases) EXPECT_EQ(StartGamePopup::FormatBestTime(c.seconds), c.shown) << c.seconds;
}

TEST_F(StartPopupTest, ShowsTheRealLevelsStarsAndBestTime)
{
    Preferences::SetInt("next_level", 4);
    Preferences::SetInt("level_stars_1", 1);
    Preferences::SetInt("level_stars_2", 3);
    Preferences::SetInt("level_stars_4", 7);  // out of range: none
    Preferences::SetFloat("level_time_2", 125.7f);
    // A missing time shows as dashes, not as zero. Level 3 lights no star without its key,
    // although the level button shows three for a level won that way.
    struct Case {
        int level;
        int lit;
        const char* time;
    } cases[] = {{1, 1, "-- : --"}, {2, 3, "02 : 05"}, {3, 0, "-- : --"}, {4, 0, "-- : --"}};
    for (const Case& c : cases) {
        StartGamePopup* popup = OpenStart(c.level, false);
        ASSERT_NE(popup, nullptr) << c.level;
        EXPECT_EQ(popup->levelText->text, "第 " + std::to_string(c.level) + " 关");
        EXPECT_EQ(LitStars(popup), c.lit) << c.level;  // level 3 is won without its stars key
        EXPECT_EQ(popup->Time->text, c.time) << c.level;
        popup->OnCloseButtonPressed();
        Step(60);
        EXPECT_TRUE(host_->currentPopups.empty());
    }
}

TEST_F(StartPopupTest, AFakerLevelKeepsTheRealLevelItWasGivenFirst)
{
    // The draw runs from gameMinRandomLevel up to but not including gameMaxLevel, hence 100 to 299
    // below.
    match_->gameMaxLevel = 300;
    match_->gameMinRandomLevel = 100;
    StartGamePopup* popup = OpenStart(301, true);
    ASSERT_NE(popup, nullptr);
    // The default 0 lies outside the range, so a draw that was not stored fails the next check.
    const int real = Preferences::GetInt("PlayerFakerLevel301", 0);
    EXPECT_GE(real, 100);
    EXPECT_LE(real, 299);
    EXPECT_EQ(popup->numLevel, real);
    EXPECT_EQ(popup->levelText->text, "第 301 关");
    EXPECT_EQ(match_->lastSelectedFakerLevel, 301);
    popup->OnCloseButtonPressed();
    Step(60);

    // The faker level's stars and time are its own, kept under 301: those of the real level it
    // plays belong to that level's button.
    Preferences::SetInt("level_stars_301", 2);
    Preferences::SetFloat("level_time_301", 59.6f);
    // These values differ from those of 301 on purpose: read by mistake, they would give 3 lit
    // stars and 00 : 20.
    Preferences::SetInt("level_stars_" + std::to_string(real), 3);
    Preferences::SetFloat("level_time_" + std::to_string(real), 20.0f);
    // Reopening several times makes a fresh draw on each opening very likely to show up as another
    // real level.
    for (int reopen = 0; reopen < 3; ++reopen) {
        popup = OpenStart(301, true);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->numLevel, real);
        EXPECT_EQ(LitStars(popup), 2);
        EXPECT_EQ(popup->Time->text, "00 : 59");
        popup->OnCloseButtonPressed();
        Step(60);
    }
}

TEST_F(StartPopupTest, ADamagedFakerEntryIsDrawnAgainWithinTheRealLevels)
{
    match_->gameMaxLevel = 300;
    match_->gameMinRandomLevel = 100;
    // The stored values lie below or above the real levels, 301 just past the maximum of 300. Each
    // is replaced by a valid draw, which is also written back to the key.
    for (int stored : {0, -4, 301, 100000}) {
        Preferences::SetInt("PlayerFakerLevel400", stored);
        StartGamePopup* popup = OpenStart(400, true);
        ASSERT_NE(popup, nullptr);
        EXPECT_GE(popup->numLevel, 100) << stored;
        EXPECT_LE(popup->numLevel, 299) << stored;
        EXPECT_EQ(Preferences::GetInt("PlayerFakerLevel400"), popup->numLevel);
        popup->OnCloseButtonPressed();
        Step(60);
    }
}

TEST_F(StartPopupTest, PlayStartsTheRoundOfTheRealLevelAndReportsTheDisplayedOne)
{
    // Level 6 can then only be drawn as 2, 3 or 4, and each of these has one of the five layouts
    // loaded.
    match_->gameMaxLevel = kLayouts;
    match_->gameMinRandomLevel = 2;
    struct Case {
        int shown;
        bool faker;
    } cases[] = {{1, false}, {6, true}};
    for (const Case& c : cases) {
        StartGamePopup* popup = OpenStart(c.shown, c.faker);
        ASSERT_NE(popup, nullptr);
        // Taken before the press, because the pop-up is closed by the time the later checks run.
        const int real = popup->numLevel;
        // Dropping earlier lines makes sure the log checks below see only what this start wrote.
        logged_.clear();
        Press("StartGamePopup.OnPlayButtonPressed");
        Step(2);
        EXPECT_EQ(match_->lastSelectedLevel, real);
        EXPECT_EQ(match_->lastSelectedFakerLevel, c.shown);
        EXPECT_EQ(game_->LastLevel, real);
        EXPECT_EQ(game_->LastLevelForView, real);
        EXPECT_GE(game_->MaxUserLevel, real);
        EXPECT_EQ(game_->m_GameMode, SceneManager::GameMode::Arcade);
        EXPECT_EQ(game_->CurrentMapData.Level, real);
        EXPECT_EQ(play_->CurrentLevel, real);
        EXPECT_TRUE(Logged("#########" + std::to_string(real)));
        // The event carries the displayed level in quotes: for the second case "6", whatever real
        // level is played.
        EXPECT_TRUE(LoggedBoth("trackEvent:level_start", "\"" + std::to_string(c.shown) + "\"")) << c.shown;
        Step(120);  // the loading screen runs to the play screen
        EXPECT_TRUE(host_->currentPopups.empty());
    }
}

TEST_F(StartPopupTest, PlayRefusesALevelWithoutALayoutAndStaysOpen)
{
    // The real level falls between 40 and 49, while the fixture loads only kLayouts = 5 layouts.
    // The refusal must come before anything is recorded, so lastSelectedLevel stays 0.
    match_->gameMaxLevel = 50;  // more real levels than layouts loaded
    match_->gameMinRandomLevel = 40;
    StartGamePopup* popup = OpenStart(60, true);
    ASSERT_NE(popup, nullptr);
    popup->OnPlayButtonPressed();
    Step(2);
    EXPECT_EQ(match_->lastSelectedLevel, 0);
    EXPECT_NE(Open<StartGamePopup>(StartGamePopup::Path), nullptr);
}

TEST_F(StartPopupTest, TheRewardBoxGivesOneRewardPerLevel)
{
    testsupport::ReadyVideos();
    StartGamePopup* popup = OpenStart(2, false);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->canClickBox);
    EXPECT_EQ(popup->boxAnim->currentAnimation(), "1");
    EXPECT_EQ(popup->boxAnim->loopsLeft(), -1);

    Press("StartGamePopup.OnGetRewardAdPressed");
    ASSERT_NE(popup, nullptr);
    Step(120);
    EXPECT_FALSE(popup->canClickBox);
    EXPECT_EQ(popup->boxAnim->currentAnimation(), "2");
    EXPECT_NE(Open<GetRewardPopup>("Popups/GetRewardPopup"), nullptr);
    EXPECT_EQ(Preferences::GetInt("level_isOpenADBox_2"), 1);
    EXPECT_TRUE(Logged("GetRewardPopup reward type"));
    // Counted with the reward pop-up already open, so a second reward would raise the number.
    const size_t openPopups = host_->currentPopups.size();

    popup->OnGetRewardAdPressed();  // spent: no second video
    Step(120);
    EXPECT_EQ(host_->currentPopups.size(), openPopups);

    // Two closes, for the reward pop-up and for the start pop-up beneath it.
    host_->CloseCurrentPopup();
    host_->CloseCurrentPopup();
    Step(60);
    // The new pop-up learns from the stored level_isOpenADBox_2 that the box is spent, and shows
    // the opened box at its last frame instead of playing the opening again.
    popup = OpenStart(2, false);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->canClickBox);
    EXPECT_EQ(popup->boxAnim->currentAnimation(), "2");
    EXPECT_TRUE(popup->boxAnim->atLastFrame());

    popup->OnCloseButtonPressed();
    Step(60);
    popup = OpenStart(3, false);  // another level has its own box
    EXPECT_TRUE(popup->canClickBox);
}

TEST_F(StartPopupTest, TheStarBarFollowsTheStarStoreUntilItGoes)
{
    Preferences::SetInt("num_stars", 1234);
    engine::Text* text = scene::kit::Label("Stars", canvas_, "", {0, 0}, {300, 80}, 40, {1, 1, 1, 1});
    auto* bar = text->gameObject()->AddComponentWith<StarBar>([&](StarBar& b) { b.numStarText = text; });
    Step();
    EXPECT_EQ(text->text, "1,234");
    // No frame is stepped before the next check: the bar must update within the AddStar call, from
    // 1,234 to 1,237.
    match_->StartSystem->AddStar(1, 3);
    EXPECT_EQ(text->text, "1,237");
    GameObject::Destroy(bar->gameObject());
    Step();
    // The bar has to take its handler off the event when it is destroyed; otherwise the next star
    // change would call into a component that is gone.
    EXPECT_TRUE(match_->StartSystem->onCoinsUpdated.empty());
    EXPECT_EQ(StarBar::FormatThousands(0), "0");
    EXPECT_EQ(StarBar::FormatThousands(1000000), "1,000,000");
}

}  // namespace
