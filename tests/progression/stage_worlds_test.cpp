/*
 * Checks the stage screen and its world cards: progress and lock texts, the way from a card to its
 * level pages and back, the way home, and the sound and music switches. The cards are drawn from
 * the level records, and the second world opens when all 60 levels of the first have a score.
 * Tests change the records first, then show or reload the map, and read the cards through
 * AllTemplate or press buttons by label.
 */
#include "progression/MapList.h"
#include "progression/StageFixture.h"

namespace {

using WorldCardsTest = StageFixture;

struct CardCase {
    const char* name;
    int cleared;  // levels 1..cleared cleared
    const char* firstProgress;
    bool secondLocked;
    const char* secondText;  // lock text when locked, progress when not
};

TEST_F(WorldCardsTest, ASecondWorldOpensOnlyOnceEveryLevelOfTheFirstIsCleared)
{
    const CardCase cases[] = {
        {.name = "fresh",
         .cleared = 0,
         .firstProgress = "0/60",
         .secondLocked = true,
         .secondText = "60 levels to unlock"},
        {.name = "one left",
         .cleared = 59,
         .firstProgress = "59/60",
         .secondLocked = true,
         .secondText = "1 level to unlock"},
        {.name = "all cleared", .cleared = 60, .firstProgress = "60/60", .secondLocked = false, .secondText = "0/60"},
    };
    // Progress is not reset between cases, so they must stay in rising order of cleared levels: 0,
    // 59, 60.
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cleared > 0) Clear(1, c.cleared);
        stage_->ShowMap();
        ASSERT_EQ(stage_->AllTemplate.size(), 2u);
        MapTemplateController* first = stage_->AllTemplate[0];
        MapTemplateController* second = stage_->AllTemplate[1];
        EXPECT_FALSE(first->isLock);
        EXPECT_EQ(first->SoNumber->text, c.firstProgress);
        EXPECT_EQ(first->Name->text, "Bamboo Grove");
        EXPECT_EQ(second->isLock, c.secondLocked);
        EXPECT_EQ(second->LockText->activeSelf(), c.secondLocked);
        EXPECT_EQ(second->So->activeSelf(), !c.secondLocked);
        EXPECT_EQ(second->LockIcon->color.a, c.secondLocked ? 1.0f : 0.0f);
        // The text sits in a different label depending on the lock. With 59 cleared, 60 - 59 = 1
        // also calls for the singular "level".
        EXPECT_EQ(c.secondLocked ? second->Lock->text : second->SoNumber->text, c.secondText);
        EXPECT_EQ(stage_->Lobster->text, std::to_string(c.cleared));
    }
    // Shown again, the same cards are redrawn rather than made anew.
    EXPECT_EQ(stage_->AllTemplate.size(), 2u);
}

TEST_F(WorldCardsTest, AShortProgressListCountsOnlyTheRecordsItHas)
{
    // With 30 records, all scored, the first card still counts out of 60, and the missing 30 count
    // as uncleared: 60 - 30 = 30 to unlock.
    game_->AllMapData.resize(30);
    for (auto& record : game_->AllMapData) record.Score = 50;
    stage_->ShowMap();
    EXPECT_EQ(stage_->AllTemplate[0]->SoNumber->text, "30/60");
    EXPECT_EQ(stage_->AllTemplate[1]->Lock->text, "30 levels to unlock");
}

TEST_F(WorldCardsTest, ALockedCardShowsTheNoticeAndAnUnlockedOneOpensItsLevelPages)
{
    Clear(1, 60);
    // The next level is then 61, place 1 of its world, so the pages open on page 1.
    game_->PreLastLevel = 60;
    stage_->ShowMap();
    Press("MapStageController.OnWorldsClick");
    ASSERT_TRUE(stage_->Worlds->activeSelf());
    Step();
    // The fresh card list is fully visible: the second card is a tap away.
    Press(MapTemplateController::ClickLabel, 1);
    EXPECT_FALSE(stage_->IsShowing);
    EXPECT_TRUE(pages_->IsShowing);
    EXPECT_EQ(game_->MapIndex, 1);
    EXPECT_EQ(game_->PreviousScreen, SceneManager::ScreenEnum::Map);
    EXPECT_EQ(pages_->MapName->text, "Jade Hills");
    // World index 1 and page 1 give 1 * 60 + 1 = 61.
    EXPECT_EQ(Cell(1, 0)->CurrentData.Level, 61);

    // Back from the pages returns to the stage screen with its cards.
    Press("LevelController.OnBackClick");
    EXPECT_FALSE(pages_->IsShowing);
    EXPECT_TRUE(stage_->IsShowing);
    EXPECT_EQ(game_->PreviousScreen, SceneManager::ScreenEnum::Level);

    // One score set to 0 leaves 59 of 60 cleared, which is enough to lock the second card again.
    game_->AllMapData[10].Score = 0;  // world 1 relocks
    // The cards have to be redrawn before the press, so that they take in the changed score.
    stage_->ReloadMap();
    Step();
    Press(MapTemplateController::ClickLabel, 1);
    EXPECT_TRUE(stage_->IsShowing);
    EXPECT_TRUE(stage_->PopupBlock->activeSelf());
    Press("MapStageController.OnHideBlock");
    EXPECT_FALSE(stage_->PopupBlock->activeSelf());
}

TEST_F(WorldCardsTest, TheBackButtonLeavesForTheHomeScreen)
{
    int homeShown = 0;
    // The callback only counts, so the test sees that home is asked for exactly once.
    stage_->showHome = [&] { ++homeShown; };
    ASSERT_NE(stage_->mapList, nullptr);
    EXPECT_TRUE(stage_->mapList->gameObject()->IsChildOf(stage_->gameObject()));
    stage_->ShowMap();
    Press("MapStageController.OnBackClick");
    EXPECT_FALSE(stage_->IsShowing);
    EXPECT_EQ(stage_->Main->alpha, 0.0f);
    // Hiding takes two steps: the screen turns transparent and is also moved far off to the side.
    EXPECT_EQ(stage_->Main->gameObject()->localPosition().x, 10000.0f);
    EXPECT_EQ(homeShown, 1);
}

TEST_F(WorldCardsTest, TheSwitchesFlipSoundAndMusic)
{
    stage_->ShowMap();
    ASSERT_TRUE(game_->CheckSoundEffect());
    Press("MapStageController.OnSoundClick");
    EXPECT_FALSE(game_->CheckSoundEffect());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Preferences::GetInt("sound_enabled", -1), 0);
    // The switched-off icon is dimmed in all four channels, alpha included.
    const float grey = 137.0f / 255.0f;
    EXPECT_EQ(stage_->SoundIcon->color, (engine::Color{grey, grey, grey, grey}));
    Press("MapStageController.OnSoundClick");
    EXPECT_EQ(engine::Preferences::GetInt("sound_enabled", -1), 1);
    EXPECT_EQ(stage_->SoundIcon->color, engine::Color::White());

    ASSERT_EQ(engine::Preferences::GetInt("music_enabled", -1), 1);
    Press("MapStageController.OnMusicClick");
    EXPECT_EQ(engine::Preferences::GetInt("music_enabled", -1), 0);
    Press("MapStageController.OnMusicClick");
    EXPECT_EQ(engine::Preferences::GetInt("music_enabled", -1), 1);
}

}  // namespace
