/*
 * Checks the level buttons of the map: which face, number and stars they show for the stored
 * progress, how a win changes that progress, and which pop-up a tap opens. The state lives in
 * Preferences, where next_level marks the frontier and level_stars_N holds a level's stars. A
 * button draws it in CheckSelfState, so tests write the keys, call Refresh and compare LookOf with
 * the expected look. Taps go through the pop-up host and need a few frames before the pop-up can
 * be looked up.
 */
#include <map>
#include <string>

#include "core/WinPopup.h"
#include "progression/BuyLivesPopup.h"
#include "start_fixture.h"
#include "support/RewardedVideos.h"

namespace {

using engine::Preferences;

enum class Face { Current, Played, Locked };

// What one button shows: its face, the shine, the number, and how many slots hold a yellow star
// (-1: the slots are hidden).
struct Look {
    Face face;
    bool shine;
    bool number;
    int yellow;
};

class LevelButtonTest : public StartFixture {
protected:
    // Reads the look back from sprites and active flags. A sprite that is neither the current nor
    // the played one counts as Locked, and star1 stands for the visibility of all three slots.
    Look LookOf(int level) const
    {
        const LevelButton* b = buttons_.at(size_t(level - 1));
        Face face = b->buttonImage->sprite == b->currentButtonSprite  ? Face::Current
                    : b->buttonImage->sprite == b->playedButtonSprite ? Face::Played
                                                                      : Face::Locked;
        int yellow = -1;
        if (b->star1->activeSelf()) {
            yellow = 0;
            for (GameObject* slot : {b->star1, b->star2, b->star3})
                if (slot->GetComponent<engine::Image>()->sprite == b->yellowStarSprite) ++yellow;
        }
        return {face, b->shineAnimation->activeSelf(), b->numLevelText->gameObject()->activeSelf(), yellow};
    }

    // Needed after keys are written directly, since that alone does not ask the buttons to redraw.
    void Refresh()
    {
        for (LevelButton* b : buttons_) b->CheckSelfState();
    }

    // Wins the displayed level `level` with `stars` stars the way the win pop-up records it.
    void Win(int level, int stars)
    {
        // Set before the stars are recorded, as a tap on the level's button would have left it.
        match_->lastSelectedFakerLevel = level;
        auto* popup = GameObject::CreateUI("WinPopup", canvas_)->AddComponent<WinPopup>();
        popup->SetStars(stars, 40, level);
        GameObject::Destroy(popup->gameObject());
        Refresh();
    }
};

// Compares field by field, so a failure names both the button and the part of its look that
// differs.
void ExpectLook(const Look& actual, const Look& expected, const std::string& where)
{
    EXPECT_EQ(actual.face, expected.face) << where;
    EXPECT_EQ(actual.shine, expected.shine) << where;
    EXPECT_EQ(actual.number, expected.number) << where;
    EXPECT_EQ(actual.yellow, expected.yellow) << where;
}

TEST_F(LevelButtonTest, ShowsFrontierWonAndLockedLevelsFromTheStoredProgress)
{
    // The frontier button shines and shows its number but has no star slots; a locked one shows
    // neither number nor stars.
    const Look frontier{Face::Current, true, true, -1};
    const Look locked{Face::Locked, false, false, -1};
    struct Case {
        std::string name;
        std::map<std::string, int> prefs;
        Look looks[4];
    } cases[] = {
        {"fresh install", {}, {frontier, locked, locked, locked}},
        {"next_level 0 reads as 1", {{"next_level", 0}}, {frontier, locked, locked, locked}},
        {"one and two stars",
         {{"next_level", 4}, {"level_stars_1", 1}, {"level_stars_2", 2}, {"level_stars_3", 3}},
         {{Face::Played, false, true, 1}, {Face::Played, false, true, 2}, {Face::Played, false, true, 3}, frontier}},
        {"won without a stars key, or with 0, shows three",
         {{"next_level", 3}, {"level_stars_2", 0}},
         {{Face::Played, false, true, 3}, {Face::Played, false, true, 3}, frontier, locked}},
    };
    for (const Case& c : cases) {
        // Without this, star keys of an earlier case would leak into the next one, which relies on
        // some of them being absent.
        Preferences::DeleteAll();
        for (const auto& [key, value] : c.prefs) Preferences::SetInt(key, value);
        Refresh();
        for (int level = 1; level <= 4; ++level)
            ExpectLook(LookOf(level), c.looks[level - 1], c.name + ", button " + std::to_string(level));
    }
}

// No Refresh here: the frame stepped in the fixture's SetUp has to be enough for the first
// drawing.
TEST_F(LevelButtonTest, FreshButtonsShowTheFrontierWithoutBeingAsked)
{
    ExpectLook(LookOf(1), {Face::Current, true, true, -1}, "button 1");
    ExpectLook(LookOf(2), {Face::Locked, false, false, -1}, "button 2");
    EXPECT_EQ(buttons_[0]->numLevelText->text, "1");
}

// The former level had three stars and the new one has one, so slots that are not set back from
// yellow would make the count 3 instead of 1.
TEST_F(LevelButtonTest, ARejoinedButtonDropsTheStarsOfItsFormerLevel)
{
    Preferences::SetInt("next_level", 4);
    Preferences::SetInt("level_stars_1", 3);
    Preferences::SetInt("level_stars_2", 1);
    Refresh();
    buttons_[0]->numLevel = 2;  // the map gives the button another level
    buttons_[0]->CheckSelfState();
    ExpectLook(LookOf(1), {Face::Played, false, true, 1}, "rebound button");
    EXPECT_EQ(buttons_[0]->numLevelText->text, "2");
}

// A replay stores the better result, and the total grows only by the difference. From 2 stars, a
// replay with 1 changes nothing, one with 3 adds 3 - 2 = 1 to reach 3, and one with 2 leaves 3.
TEST_F(LevelButtonTest, WinningTheFrontierMovesItAndStarsOnlyRise)
{
    Win(1, 2);
    EXPECT_EQ(Preferences::GetInt("next_level"), 2);
    EXPECT_EQ(Preferences::GetInt("level_stars_1"), 2);
    EXPECT_EQ(Preferences::GetInt("num_stars"), 2);
    ExpectLook(LookOf(1), {Face::Played, false, true, 2}, "won level 1");
    ExpectLook(LookOf(2), {Face::Current, true, true, -1}, "new frontier");

    struct Replay {
        int stars;
        int levelStars;
        int total;
    } replays[] = {{1, 2, 2}, {3, 3, 3}, {2, 3, 3}};
    for (const Replay& r : replays) {
        Win(1, r.stars);
        EXPECT_EQ(Preferences::GetInt("next_level"), 2) << r.stars;
        EXPECT_EQ(Preferences::GetInt("level_stars_1"), r.levelStars) << r.stars;
        EXPECT_EQ(Preferences::GetInt("num_stars"), r.total) << r.stars;
    }

    // Winning a level behind the frontier must not pull next_level back to 2.
    Preferences::SetInt("next_level", 5);
    Win(1, 3);
    EXPECT_EQ(Preferences::GetInt("next_level"), 5);
}

TEST_F(LevelButtonTest, ATapOpensTheStartPopupOfItsLevelOnlyWhenUnlocked)
{
    // On a fresh install only level 1 is open, so this tap must leave the host without pop-ups.
    TapButton(2);  // locked
    Step(3);
    EXPECT_TRUE(host_->currentPopups.empty());

    TapButton(1);
    Step(3);
    auto* start = Open<StartGamePopup>(StartGamePopup::Path);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->levelText->text, "第 1 关");
    EXPECT_EQ(match_->lastSelectedFakerLevel, 1);
    EXPECT_EQ(start->numLevel, 1);
}

TEST_F(LevelButtonTest, WithoutAPopupHostATapDoesNothing)
{
    match_->BaseScene = nullptr;
    buttons_[0]->OnButtonPressed();
    // The frames run while the host is still unset; with the pointer put back earlier, a delayed
    // opening could find it again.
    Step(3);
    match_->BaseScene = host_;
    EXPECT_TRUE(host_->currentPopups.empty());
}

// With no lives left, the tap leads to the refill pop-up instead of the start pop-up. After the
// video the lives are full and the same tap opens the level.
TEST_F(LevelButtonTest, NoLivesOpenBuyLivesWhoseVideoRefillsThem)
{
    testsupport::ReadyVideos();
    Preferences::SetInt("num_lives", 0);
    TapButton(1);
    Step(3);
    ASSERT_NE(Open<BuyLivesPopup>(BuyLivesPopup::Path), nullptr);
    EXPECT_EQ(Open<StartGamePopup>(StartGamePopup::Path), nullptr);

    Press("BuyLivesPopup.OnRefillClick");
    Step(120);
    EXPECT_EQ(Preferences::GetInt("num_lives"), BuyLivesPopup::FullLives);
    EXPECT_TRUE(host_->currentPopups.empty());

    TapButton(1);
    Step(3);
    EXPECT_NE(Open<StartGamePopup>(StartGamePopup::Path), nullptr);
}

TEST_F(LevelButtonTest, ClosingBuyLivesLeavesTheLivesAsTheyWere)
{
    // A count below zero is treated like zero on a tap, and closing must not round it up. Press
    // fails if the close button is not there, so it also shows that the pop-up opened.
    Preferences::SetInt("num_lives", -2);
    TapButton(1);
    Step(3);
    Press("BuyLivesPopup.OnCloseClick");
    Step(60);
    EXPECT_TRUE(host_->currentPopups.empty());
    EXPECT_EQ(Preferences::GetInt("num_lives"), -2);
}

}  // namespace
