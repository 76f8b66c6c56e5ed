#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/RoundFixture.h"
#include "core/WinGameController.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Preferences.h"
#include "scene/RoundBuilders.h"

namespace {

// The win screen as the scene builds it, on a bare parent standing in for the play screen.
class WinScreenTest : public RoundFixture {
protected:
    void SetUp() override
    {
        RoundFixture::SetUp();
        engine::GameObject* playScreen = engine::GameObject::CreateUI("PlayGame", nullptr, {1080, 1920});
        win_ = scene::BuildWinScreen(playScreen)->GetComponent<WinGameController>();
        ASSERT_NE(win_, nullptr);
        // Without the generated art the two ladder sprites would both be empty.
        win_->Active = std::make_shared<engine::Sprite>(engine::Sprite{"active", "", 0, 0});
        win_->Deactive = std::make_shared<engine::Sprite>(engine::Sprite{"deactive", "", 0, 0});
    }

    std::vector<std::string> LevelTexts() const
    {
        std::vector<std::string> texts;
        for (auto* text : win_->CurrentLevel) texts.push_back(text->text);
        return texts;
    }
    int LitIcons() const
    {
        int lit = 0;
        for (auto* icon : win_->IconHint) lit += icon->sprite == win_->Active;
        return lit;
    }

    WinGameController* win_ = nullptr;
};

TEST_F(WinScreenTest, ShowsBestAndRoundTimes)
{
    struct Case {
        int best, time;
        const char* bestText;
        const char* timeText;
    };
    const std::vector<Case> cases{
        {95, 95, "01 : 35", "01 : 35"},   // first win
        {95, 120, "01 : 35", "02 : 00"},  // slower: the best stays
        {80, 80, "01 : 20", "01 : 20"},   // faster: the new best
        {6000, 6000, "99 : 00", "99 : 00"},
    };
    for (const Case& c : cases) {
        win_->InitStar(c.best, c.time);
        EXPECT_EQ(win_->ScoreText->text, c.bestText);
        EXPECT_EQ(win_->Time->text, c.timeText);
    }
}

TEST_F(WinScreenTest, NextLevelWaitsAtTheEndOfAMapPage)
{
    for (int view : {1, 59, 60}) {
        game_->LastLevelForView = view;
        win_->InitStar(10, 10);
        EXPECT_EQ(win_->NextLevel->interactable, view != 60) << view;
    }
}

TEST_F(WinScreenTest, HintLadderShowsTheGroupOfFive)
{
    struct Case {
        int view, lastLevel, maxUserLevel, hintLevel;
        std::vector<std::string> texts;
        int bordered;  // index of the framed number
        int lit;
    };
    const std::vector<Case> cases{
        {7, 7, 9, 3, {"6", "7", "8", "9", "10"}, 1, 3},           // the newest group: up to the hint level
        {7, 7, 12, 3, {"6", "7", "8", "9", "10"}, 1, 5},          // an older group: all earned
        {10, 10, 10, 0, {"6", "7", "8", "9", "10"}, 4, 0},        // the fifth of a group
        {60, 120, 120, 9, {"56", "57", "58", "59", "60"}, 4, 5},  // a stored level past the ladder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        game_->LastLevelForView = c.view;
        game_->LastLevel = c.lastLevel;
        game_->MaxUserLevel = c.maxUserLevel;
        engine::Preferences::SetInt("HINT_LEVEL", c.hintLevel);
        win_->CheckHint();
        EXPECT_TRUE(win_->HintObj->activeSelf());
        EXPECT_EQ(LevelTexts(), c.texts);
        EXPECT_EQ(win_->Border->position(), win_->CurrentLevel[c.bordered]->gameObject()->position());
        EXPECT_EQ(LitIcons(), c.lit);
    }
}

TEST_F(WinScreenTest, DailyRoundHidesTheLadder)
{
    game_->m_GameMode = SceneManager::GameMode::Daily;
    win_->CheckHint();
    EXPECT_FALSE(win_->HintObj->activeSelf());
    EXPECT_EQ(win_->Border->localPosition(), (engine::Vec3{10000, 10000, 10000}));
}

}  // namespace
