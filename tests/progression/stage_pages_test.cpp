/*
 * Checks the screen that lists a world's levels twenty to a page: the page it opens on, how pages
 * turn by call, by drag and by swipe, what a cell shows, and what a tap on it starts. The tests
 * set progress on game_, call ShowLevel to redraw, then read the three pooled containers, where
 * Cell(pool, index) picks a cell by container and position. Right after ShowLevel container 1 is
 * in the centre; once pages turn, the containers trade places and have to be found by their x.
 */
#include "progression/StageFixture.h"

namespace {

using LevelPagesTest = StageFixture;

struct PageCase {
    int preLastLevel;
    int page;
};

// The page follows from the next level's place within its world of 60: 44 leads to place 45 on
// page 3, 60 to place 1 of the next world on page 1, and 104 to place 45 again, so page 3.
TEST_F(LevelPagesTest, TheyOpenOnThePageOfTheLevelAfterTheLastOnePlayed)
{
    ASSERT_EQ(pages_->maxPage, 3);
    ASSERT_EQ(pages_->TemplatePosList.size(), 3u);
    const PageCase cases[] = {{0, 1}, {19, 1}, {20, 2}, {44, 3}, {59, 3}, {60, 1}, {104, 3}};
    for (const PageCase& c : cases) {
        SCOPED_TRACE("PreLastLevel " + std::to_string(c.preLastLevel));
        game_->PreLastLevel = c.preLastLevel;
        pages_->ShowLevel();
        EXPECT_EQ(pages_->currentPage, c.page);
        // A side container is hidden where it has no page to hold, left of page 1 and right of
        // page 3.
        EXPECT_EQ(ContainerVisible(0), c.page > 1);
        EXPECT_TRUE(ContainerVisible(1));
        EXPECT_EQ(ContainerVisible(2), c.page < 3);
        // The test leaves MapIndex alone, so the cells are numbered from the first world even for
        // 60 and 104: page 3 starts at (3 - 1) * 20 + 1 = 41.
        EXPECT_EQ(Cell(1, 0)->CurrentData.Level, (c.page - 1) * 20 + 1);
        for (int page = 1; page <= 3; ++page)
            EXPECT_EQ(pages_->TemplatePosList[size_t(page - 1)]->sprite,
                      page == c.page ? pages_->CurrentPos : pages_->NormalPos);
        EXPECT_EQ(pages_->Pages[0]->localPosition().x, -800.0f);
        EXPECT_EQ(pages_->Pages[2]->localPosition().x, 800.0f);
    }
}

TEST_F(LevelPagesTest, TheCarouselTurnsToTheLastPageAndBackWithThreeContainers)
{
    pages_->ShowLevel();
    ASSERT_EQ(pages_->currentPage, 1);
    pages_->MoveScroll(true);
    pages_->MoveScroll(true);
    EXPECT_EQ(pages_->currentPage, 3);
    // The container in the centre now holds page 3; the one wrapped to the right is hidden.
    for (int pool = 0; pool < 3; ++pool) {
        // Pool order no longer matches screen order after a turn, so x tells which container is
        // which: page 3 starts at level 41 in the centre, and page 2 ends at level 40 on the left.
        float x = pages_->Pages[size_t(pool)]->localPosition().x;
        if (x == 0) EXPECT_EQ(Cell(pool, 0)->CurrentData.Level, 41);
        if (x == 800) EXPECT_FALSE(ContainerVisible(pool));
        if (x == -800) EXPECT_EQ(Cell(pool, 19)->CurrentData.Level, 40);
    }
    pages_->MoveScroll(true);  // no page 4
    EXPECT_EQ(pages_->currentPage, 3);
    pages_->MoveScroll(false);
    pages_->MoveScroll(false);
    EXPECT_EQ(pages_->currentPage, 1);
    for (int pool = 0; pool < 3; ++pool) {
        float x = pages_->Pages[size_t(pool)]->localPosition().x;
        if (x == -800) EXPECT_FALSE(ContainerVisible(pool));
        if (x == 0) EXPECT_EQ(Cell(pool, 0)->CurrentData.Level, 1);
    }
    EXPECT_EQ(pages_->TemplatePosList[0]->sprite, pages_->CurrentPos);
}

struct DragCase {
    const char* name;
    int startPage;
    float stripX;  // where the drag leaves the strip
    int endPage;
};

// Past the threshold a negative x asks for the next page and a positive x for the previous one; at
// either end the page stays.
TEST_F(LevelPagesTest, OnlyAStripPulledPastFiftyUnitsTurnsThePage)
{
    const DragCase cases[] = {
        {.name = "40 left", .startPage = 1, .stripX = -40, .endPage = 1},
        {.name = "60 left", .startPage = 1, .stripX = -60, .endPage = 2},
        {.name = "60 right on page 1", .startPage = 1, .stripX = 60, .endPage = 1},
        {.name = "60 right on page 2", .startPage = 2, .stripX = 60, .endPage = 1},
        {.name = "60 left on the last page", .startPage = 3, .stripX = -60, .endPage = 3},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The start page is chosen through progress: 40 opens page 3, because level 41 is the
        // first one on it.
        game_->PreLastLevel = (c.startPage - 1) * 20;
        pages_->ShowLevel();
        ASSERT_EQ(pages_->currentPage, c.startPage);
        // The strip is placed by hand, so OnEndDrag has to decide from its x alone, without
        // pointer events.
        pages_->ScrollView->SetLocalPosition({c.stripX, 0, 0});
        pages_->OnEndDrag();
        Seconds(0.3f);
        EXPECT_EQ(pages_->currentPage, c.endPage);
        EXPECT_TRUE(pages_->ScrollRect->enabled());
        // A finished turn puts the strip back at 0.
        if (c.endPage != c.startPage) EXPECT_EQ(pages_->ScrollView->localPosition().x, 0.0f);
    }
}

TEST_F(LevelPagesTest, AFingerSwipeAcrossTheCellsTurnsThePage)
{
    pages_->ShowLevel();
    Step();
    engine::GameObject* area = pages_->ScrollRect->gameObject();
    auto at = [&](float x) { return area->LocalToWorld().Apply({x, 0}); };
    engine::InputSystem::PointerDown(at(200));
    Step();
    // Eight moves of 50 units with a frame after each make this a gradual drag of 400 units to the
    // left, not one jump.
    for (float x = 150; x >= -200; x -= 50) {
        engine::InputSystem::PointerMove(at(x));
        Step();
    }
    engine::InputSystem::PointerUp(at(-200));
    Seconds(0.5f);
    EXPECT_EQ(pages_->currentPage, 2);
    EXPECT_FALSE(play_->IsShowing);  // the swipe was no tap on a cell
}

struct CellCase {
    const char* name;
    // The cases pass level, unlocked flag, cleared mark and best time in seconds, in that order.
    MapData record;
    bool gift, star, cover;
    const char* bestTime;
    std::vector<int> digits;
};

// The digits show the place within the world, (level - 1) % 60 + 1, so 120 gives 60 and 64 gives
// 4. Minutes are not folded into hours: 3725 s is 62 * 60 + 5. The gift ignores the lock, as 120
// shows it while covered, but is gone once the level is cleared.
TEST_F(LevelPagesTest, ACellShowsItsPlaceLockGiftStarAndBestTime)
{
    const CellCase cases[] = {
        {.name = "35 uncleared",
         .record = MapData(35, 1, 0, 0),
         .gift = true,
         .star = false,
         .cover = false,
         .bestTime = "",
         .digits = {3, 5}},
        {.name = "35 cleared in 83 s",
         .record = MapData(35, 1, 1, 83),
         .gift = false,
         .star = true,
         .cover = false,
         .bestTime = "01 : 23",
         .digits = {3, 5}},
        {.name = "36 locked",
         .record = MapData(36, 0, 0, 0),
         .gift = false,
         .star = false,
         .cover = true,
         .bestTime = "",
         .digits = {3, 6}},
        {.name = "120 is place 60",
         .record = MapData(120, 0, 0, 0),
         .gift = true,
         .star = false,
         .cover = true,
         .bestTime = "",
         .digits = {6, 0}},
        {.name = "64 is place 4",
         .record = MapData(64, 1, 1, 3725),
         .gift = false,
         .star = true,
         .cover = false,
         .bestTime = "62 : 05",
         .digits = {4}},
    };
    // One cell takes the records in turn, so leftovers of the former one, such as a second digit
    // when 60 gives way to 4, would fail the next case.
    TemplateLevelController* cell = Cell(1, 0);
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        cell->InitData(c.record);
        EXPECT_EQ(cell->Gift->color.a, c.gift ? 1.0f : 0.0f);
        EXPECT_EQ(cell->Star->gameObject()->activeSelf(), c.star);
        EXPECT_EQ(cell->BgLevel->color.a, c.cover ? 1.0f : 0.0f);
        EXPECT_EQ(cell->BestTime->text, c.bestTime);
        for (size_t j = 0; j < cell->LevelName.size(); ++j) {
            engine::Image* digit = cell->LevelName[j];
            bool used = j < c.digits.size();
            EXPECT_EQ(digit->gameObject()->activeSelf(), used);
            // Testing used first keeps digits[j] inside the vector; a slot without a digit must
            // have no sprite either.
            EXPECT_EQ(digit->sprite, used ? cell->LevelNumber[size_t(c.digits[j])] : nullptr);
        }
    }
}

TEST_F(LevelPagesTest, TappingAnUnlockedCellStartsItsLevelAndALockedOneDoesNothing)
{
    // One free pair as the layout of levels 1 and 2; level 3 has none yet.
    const std::vector<int> x = {1, 5}, y = {1, 1}, z = {0, 0};
    // The three lists run in parallel with one entry per level, so they must grow together.
    game_->X_Pos = {x, x};
    game_->Y_Pos = {y, y};
    game_->Z_Pos = {z, z};
    auto* match = PuzzleMatchManager::instance;
    match->lastSelectedFakerLevel = 1;  // an earlier pick on the map
    // This unlocks level 3 and leaves level 4 locked.
    Clear(1, 2);
    game_->PreLastLevel = 2;
    pages_->ShowLevel();
    Step();

    // Level 4 is locked: its tap changes nothing.
    engine::InputSystem::Tap(Cell(1, 3)->gameObject()->position().XY());
    // The wait matches the one a successful start gets below, so a delayed start would be noticed
    // too.
    Seconds(1.2f);
    EXPECT_FALSE(loading_->IsShowing());
    EXPECT_FALSE(play_->IsShowing);

    // Level 3 without a layout stays unstarted and unselected.
    engine::InputSystem::Tap(Cell(1, 2)->gameObject()->position().XY());
    EXPECT_FALSE(loading_->IsShowing());
    EXPECT_EQ(game_->LastLevel, 0);
    EXPECT_EQ(match->lastSelectedFakerLevel, 1);

    // Once the third layout exists the same cell can start its level, with no redraw of the page
    // in between.
    game_->X_Pos.push_back(x);
    game_->Y_Pos.push_back(y);
    game_->Z_Pos.push_back(z);
    engine::InputSystem::Tap(Cell(1, 2)->gameObject()->position().XY());
    EXPECT_TRUE(loading_->IsShowing());
    EXPECT_EQ(game_->LastLevel, 3);
    EXPECT_EQ(game_->LastLevelForView, 3);
    EXPECT_EQ(game_->CurrentMapData.Level, 3);
    EXPECT_EQ(game_->m_GameMode, SceneManager::GameMode::Arcade);
    EXPECT_GE(game_->MaxUserLevel, 3);
    EXPECT_EQ(match->lastSelectedFakerLevel, 3);
    Seconds(1.2f);
    EXPECT_TRUE(play_->IsShowing);
    EXPECT_GT(play_->Board().TilesOnBoard(), 0);
}

}  // namespace
