/*
 * Tests MapList and its item manager on maps from MapFixture: how many entries a level count
 * produces, where a level's offset lies, which entries the window holds while scrolling, and how
 * the avatar and clouds behave. The entries repeat the designs in turn, so one design object
 * serves many entries and is moved, renamed and renumbered as the window passes over them. The
 * window is the half-open range from currFirstItemIndex to currLastItemIndex. Levels won and the
 * frontier come from Preferences, which the tests write before the step that renders them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/Tween.h"
#include "progression/map_fixture.h"
#include "ui/BackgroundMusic.h"

namespace {

// ---- building: entry count, level coverage, the mask only on the true end ----

struct BuildCase {
    const char* name;
    // Button count of each design, in order; one pass over the list adds one entry per design.
    std::vector<int> designs;
    int maxLevel;
    int entries;
    int lastLevel;  // highest level the list covers
};

class MapBuildTest : public MapFixture, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(MapBuildTest, EntriesCoverTheLevelsAndOnlyTheLastIsMasked)
{
    const BuildCase& c = GetParam();
    BuildMap(c.designs);
    Create(c.maxLevel);
    auto& entries = manager().listDatas;
    ASSERT_EQ(static_cast<int>(entries.size()), c.entries);
    // The first level the next entry should have. For the designs 5, 12, 3 over two passes it runs
    // 1, 6, 18, 21, 26, 38 and ends at 41, one past the last level.
    int next = 1;
    for (size_t k = 0; k < entries.size(); ++k) {
        EXPECT_EQ(entries[k]->index_, static_cast<int>(k));
        EXPECT_EQ(entries[k]->mapIndex, static_cast<int>(k % c.designs.size()));
        EXPECT_EQ(entries[k]->levelIndex, next);
        EXPECT_EQ(entries[k]->loadPath, "LevelMap" + std::to_string(k % c.designs.size()));
        EXPECT_EQ(entries[k]->isLastMap, k + 1 == entries.size()) << "entry " << k;
        next += c.designs[k % c.designs.size()];
    }
    EXPECT_EQ(next - 1, c.lastLevel);
    EXPECT_EQ(mapList->currMaxLevel, c.lastLevel + 1);
    EXPECT_FLOAT_EQ(content->size().y, c.entries * 1920.0f);

    // The last design's object shows the fog exactly while it renders the last entry.
    int lastDesign = static_cast<int>(c.designs.size()) - 1;
    engine::GameObject* mask = mapList->mapPrefabList[lastDesign]->FindChild("Mask");
    // Visits each entry that the last design renders. With three designs and six entries these are
    // 2 and 5, and only 5 may show the fog.
    for (int k = lastDesign; k < c.entries; k += static_cast<int>(c.designs.size())) {
        SetContentY(-k * 1920.0f);
        // Called directly, so the window follows the new position without a frame being run.
        manager().CheckIsOutBounds();
        EXPECT_LT(manager().currFirstItemIndex, manager().currLastItemIndex) << "entry " << k;
        ASSERT_NE(manager().GetListObjByIndex(k), nullptr);
        EXPECT_EQ(mask->GetComponent<engine::Image>()->enabled(), k == c.entries - 1) << "entry " << k;
    }
}

// In the uneven case 30 is divisible by 3 and stays 30. One pass of 20 levels reaches 21 and the
// second 41, hence six entries covering 40 levels.
INSTANTIATE_TEST_SUITE_P(Cases, MapBuildTest,
                         ::testing::Values(
                             // 500 -> 502 (500 mod 3 added); nine passes of 60 reach 541 > 502.
                             BuildCase{"FiveHundredOf3x20", {20, 20, 20}, 500, 27, 540},
                             // The game's own designs: 720 levels in 24 passes of 30.
                             BuildCase{"SevenTwentyOf3x10", {10, 10, 10}, 720, 72, 720},
                             // 29 -> 31: the first pass ends exactly on the target and one more
                             // follows; only the very end carries the fog.
                             BuildCase{"PassEndingOnTheTarget", {10, 10, 10}, 29, 6, 60},
                             BuildCase{"UnevenDesigns", {5, 12, 3}, 30, 6, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pass over designs without buttons adds no levels, so repeating passes until the target is
// reached would not end. The expected result is an empty list and an empty window.
TEST_F(MapFixture, DesignsWithoutButtonsBuildNoEntriesInsteadOfLoopingForever)
{
    BuildMap({0, 0});
    Create(100);
    EXPECT_TRUE(manager().listDatas.empty());
    EXPECT_EQ(manager().currFirstItemIndex, 0);
    EXPECT_EQ(manager().currLastItemIndex, 0);
}

// ---- the offset that centres a level ----

TEST_F(MapFixture, LevelOffsetsPutTheLevelNearTheMiddleOfTheView)
{
    BuildMap({20, 20, 20});
    Create(500);
    // The offset is entry * 1920 + (place - 10) * 96, where 96 is 1920 / 20 buttons and place
    // counts from 1 within the entry. Level 25 is place 5 of entry 1: 1920 - 480 = 1440. Level 41
    // is place 1 of entry 2: 3840 - 864 = 2976.
    struct {
        int level;
        float offset;
    } cases[] = {
        {25, 1920 + (5 - 10) * 96.0f},  // entry 1, place 5
        {1, -864},                      // below the start of the map: the scroll view pulls back
        {20, 10 * 96.0f},
        {41, 2 * 1920 + (1 - 10) * 96.0f},
    };
    for (auto& c : cases) EXPECT_FLOAT_EQ(mapList->LevelOffset(c.level), c.offset) << "level " << c.level;
}

TEST_F(MapFixture, StartingAtLevelOneSetsTheContentBelowTheStartAndTheScrollViewPullsItBack)
{
    BuildMap({20, 20, 20});
    Create(500);
    // The content's y is the negated offset, so level 1 with its offset of -864 puts the content
    // at 864. The 120 frames below give the elastic pull two seconds to bring it back to 0.
    mapList->StartListAtLevel(1, 0, false, true);
    Frames(1);
    EXPECT_FLOAT_EQ(ContentY(), 864);
    Frames(120);
    EXPECT_NEAR(ContentY(), 0, 1);
}

TEST_F(MapFixture, JumpLevelShowsTheOlderLevelAndKeepsTheFrontierCurrent)
{
    BuildMap({20, 20, 20});
    Create(500);
    // The view goes to level 25, whose offset is 1440, while 57 stays the current level. PreLevel
    // is 0, so there is no level to walk from.
    mapList->JumpLevel(25, 57, false, true);
    Frames(2);
    EXPECT_FLOAT_EQ(ContentY(), -1440);
    EXPECT_EQ(mapList->NowLevel, 57);
    EXPECT_EQ(mapList->PreLevel, 0);
    EXPECT_NE(ButtonOf(25), nullptr);
}

// ---- scrolling: the window and the design objects ----

struct ScrollCase {
    const char* name;
    // Content positions, which grow more negative the further up the map the view is.
    float fromY, toY;
    bool windowChanges;
};

class MapScrollTest : public MapFixture, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(MapScrollTest, OnlyCrossingAnEntryBoundaryMovesDesignObjects)
{
    const ScrollCase& c = GetParam();
    BuildMap({20, 20, 20});
    Create(500);
    // Without this the scroll view could pull the content back from the position under test.
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    ScrollTo(c.fromY);
    std::vector<engine::Vec3> before;
    std::vector<std::string> namesBefore;
    for (auto* design : mapList->mapPrefabList) {
        before.push_back(design->localPosition());
        namesBefore.push_back(design->name());
    }
    int renders = manager().renderCount;
    int first = manager().currFirstItemIndex, last = manager().currLastItemIndex;

    ScrollTo(c.toY);
    EXPECT_EQ(manager().renderCount != renders, c.windowChanges);
    bool moved = false;
    for (size_t i = 0; i < before.size(); ++i)
        moved = moved || mapList->mapPrefabList[i]->localPosition() != before[i] ||
                mapList->mapPrefabList[i]->name() != namesBefore[i];
    EXPECT_EQ(moved, c.windowChanges);
    if (!c.windowChanges) {
        EXPECT_EQ(manager().currFirstItemIndex, first);
        EXPECT_EQ(manager().currLastItemIndex, last);
    }
    // Every entry of the window is shown by its design's object, named and placed for it.
    for (int k = manager().currFirstItemIndex; k < manager().currLastItemIndex; ++k) {
        auto* item = manager().GetListObjByIndex(k);
        ASSERT_NE(item, nullptr) << "entry " << k;
        // A 1920 view needs at most three entries at a time, one for each of the three designs, so
        // the design itself is expected here and not a copy.
        EXPECT_EQ(item->ItemObj(), mapList->mapPrefabList[k % 3]);
        EXPECT_EQ(item->ItemObj()->name(), std::to_string(k));
        EXPECT_FLOAT_EQ(item->ItemObj()->localPosition().y, k * 1920.0f);
        EXPECT_EQ(manager().listDatas[k]->listObj, item->ItemObj());
    }
    // A design no entry of the window holds is hidden, or it would lie over the entries shown.
    for (auto* design : mapList->mapPrefabList) {
        bool held = false;
        for (int k = manager().currFirstItemIndex; k < manager().currLastItemIndex; ++k)
            held = held || (manager().GetListObjByIndex(k) && manager().GetListObjByIndex(k)->ItemObj() == design);
        EXPECT_EQ(design->activeSelf(), held) << design->name();
    }
}

// At -2000 the view covers 2000..3920, in entries 1 and 2. At -2500 it covers 2500..4420, still
// those two, so nothing is redrawn. At -4000 it covers 4000..5920, in entries 2 and 3, and the
// window has to move.
INSTANTIATE_TEST_SUITE_P(Cases, MapScrollTest,
                         ::testing::Values(ScrollCase{"AtTheFoot", 0, -300, false},
                                           ScrollCase{"InsideOneEntry", -2000, -2500, false},
                                           ScrollCase{"UpAcrossABoundary", -2000, -4000, true},
                                           ScrollCase{"DownAcrossABoundary", -6000, -5500, true},
                                           ScrollCase{"FarJump", -100, -30000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The avatar stands 0.8 above the button. The looser tolerance on y leaves room for its bobbing,
// which does not touch x.
void ExpectNearLevel(engine::GameObject* avatar, engine::GameObject* button)
{
    EXPECT_NEAR(avatar->position().x, button->position().x, 1e-3);
    EXPECT_NEAR(avatar->position().y, button->position().y + 0.8f, 0.01);
}

// A view taller than a chunk (a 20:9 phone) holds two entries of one design at once.
class TallMapTest : public MapFixture {
protected:
    void SetUp() override
    {
        MapFixture::SetUp();
        engine::Screen::SetSize(1080, 2400);
    }
    // The window size is global, so it is put back for the tests that follow.
    void TearDown() override
    {
        engine::Screen::SetSize(1080, 1920);
        MapFixture::TearDown();
    }
};

TEST_F(TallMapTest, ACopyShowsTheSecondEntryOfADesignWithItsLevelsStarsFrontierAndTaps)
{
    BuildMap({20, 20, 20});
    Create(500);
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    scroll->inertia = false;
    // Levels up to 101 won, 102 the frontier: in entry 5, design 2 again after entry 2.
    engine::Preferences::SetInt("next_level", 102);
    // Entry 2 holds levels 41..60 and entry 5 holds 101..120, so these keys reach both objects of
    // the design. They are written before scrolling, so that rendering the entries picks them up.
    engine::Preferences::SetInt("level_stars_101", 1);
    engine::Preferences::SetInt("level_stars_45", 2);
    // The bottom edge is at 7560, inside entry 3 (5760..7680), and the top edge at 9960, inside
    // entry 5 (9600..11520). The window adds one entry below.
    ScrollTo(-3 * 1920.0f - 1800);  // bottom edge in entry 3, top edge in entry 5: window 2..5
    ASSERT_EQ(manager().currFirstItemIndex, 2);
    ASSERT_EQ(manager().currLastItemIndex, 6);
    engine::GameObject* design = mapList->mapPrefabList[2];
    auto* older = manager().GetListObjByIndex(2);
    auto* newer = manager().GetListObjByIndex(5);
    ASSERT_NE(older, nullptr);
    ASSERT_NE(newer, nullptr);
    EXPECT_NE(older->ItemObj(), newer->ItemObj());
    // Either entry may have got the design itself; the test only asks that the other one has a
    // different object.
    EXPECT_TRUE(older->ItemObj() == design || newer->ItemObj() == design);
    EXPECT_TRUE(older->ItemObj()->activeSelf());
    EXPECT_TRUE(newer->ItemObj()->activeSelf());
    EXPECT_FLOAT_EQ(older->ItemObj()->localPosition().y, 2 * 1920.0f);
    EXPECT_FLOAT_EQ(newer->ItemObj()->localPosition().y, 5 * 1920.0f);

    // Both show their own levels: stars on the won ones, the shine on the frontier only.
    LevelButton* won = ButtonOf(45);
    LevelButton* lastWon = ButtonOf(101);
    LevelButton* frontier = ButtonOf(102);
    ASSERT_TRUE(won && lastWon && frontier);
    EXPECT_TRUE(won->gameObject()->IsChildOf(older->ItemObj()));
    EXPECT_TRUE(frontier->gameObject()->IsChildOf(newer->ItemObj()));
    EXPECT_TRUE(won->star2->activeSelf());
    EXPECT_TRUE(lastWon->star1->activeSelf());
    EXPECT_EQ(lastWon->buttonImage ? lastWon->buttonImage->sprite : nullptr, lastWon->playedButtonSprite);
    EXPECT_TRUE(frontier->shineAnimation->activeSelf());
    EXPECT_FALSE(won->shineAnimation->activeSelf());
    EXPECT_EQ(ButtonOf(103)->buttonImage ? ButtonOf(103)->buttonImage->sprite : nullptr,
              ButtonOf(103)->lockedButtonSprite);
    // The fog stays on the true end: the copy of the last design does not carry it here.
    EXPECT_FALSE(older->ItemObj()->FindChild("Mask")->GetComponent<engine::Image>()->enabled());
    EXPECT_FALSE(newer->ItemObj()->FindChild("Mask")->GetComponent<engine::Image>()->enabled());

    // A tap lands on the frontier's button, which is bound to its own copy.
    auto* button = frontier->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    bool own = false;
    for (const auto& listener : button->onClick.listeners()) own = own || listener.label == LevelButton::ListenerLabel;
    EXPECT_TRUE(own);
    // Counts through a listener of its own, so the result does not depend on what the game's
    // handler does. Down and Up at the same point are handled in one frame and must make exactly
    // one tap.
    int taps = 0;
    button->onClick.AddListener("Test.Tap", [&] { ++taps; });
    engine::Vec2 at =
        engine::Canvas::WorldToScreen({frontier->gameObject()->position().x, frontier->gameObject()->position().y});
    engine::Engine::QueuePointer({engine::PointerInput::Type::Down, at, 0});
    engine::Engine::QueuePointer({engine::PointerInput::Type::Up, at, 0});
    Frames(1);
    EXPECT_EQ(taps, 1);

    // The avatar stands on the frontier shown by the copy, drawn over the chunks.
    mapList->StartListAtLevel(102, 0, true, true);
    Frames(3);
    ExpectNearLevel(mapList->avatar, frontier->gameObject());
    EXPECT_GT(mapList->avatar->GetSiblingIndex(), newer->ItemObj()->GetSiblingIndex());

    // Scrolling back to the start frees the copy: one object per design is shown, and the copy
    // comes back for the next view that needs it rather than a new one.
    ScrollTo(0);
    ScrollTo(-3 * 1920.0f - 1800);
    // The count includes the design, so 2 means one copy. A third object would show that the copy
    // had not been reused.
    for (auto* d : mapList->mapPrefabList) EXPECT_LE(manager().chunkPool.InstanceCount(d), 2u);
    EXPECT_EQ(manager().chunkPool.InstanceCount(design), 2u);
}

TEST_F(MapFixture, RenderedButtonsCarryTheirEntrysLevelsAndFakerFlags)
{
    BuildMap({20, 20, 20});
    // 700 becomes 701, and twelve passes of 60 levels exceed it, so there are 36 entries and entry
    // 30 exists.
    Create(700);
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    // Entry 30 holds levels 601..620, past the highest real level (600 without a match manager).
    ScrollTo(-30 * 1920.0f);
    auto* item = manager().GetListObjByIndex(29);
    ASSERT_NE(item, nullptr);
    std::vector<LevelButton*> buttons;
    item->ItemObj()->GetComponentsInChildren<LevelButton>(buttons);
    ASSERT_EQ(buttons.size(), 20u);
    EXPECT_EQ(buttons.front()->numLevel, 581);
    EXPECT_EQ(buttons.back()->numLevel, 600);
    EXPECT_FALSE(buttons.back()->isFaker);
    LevelButton* faker = ButtonOf(601);
    ASSERT_NE(faker, nullptr);
    EXPECT_TRUE(faker->isFaker);
}

TEST_F(MapFixture, DecorationsFollowTheirDesignsObject)
{
    BuildMap({20, 20, 20});
    Create(500);
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    // The bottom edge is at 5860, in entry 3, which design 0 renders. The decoration is listed for
    // design 0, so it has to move to 5760 with it.
    ScrollTo(-3 * 1920.0f - 100);
    EXPECT_EQ(decoration->localPosition(), mapList->mapPrefabList[0]->localPosition());
    EXPECT_FLOAT_EQ(decoration->localPosition().y, 3 * 1920.0f);
}

TEST_F(MapFixture, RefreshListRedrawsTheWindowAfterAWin)
{
    BuildMap({20, 20, 20});
    Create(500);
    Frames(2);
    engine::Preferences::SetInt("next_level", 2);
    engine::Preferences::SetInt("level_stars_1", 2);
    // Writing the preferences does not redraw the buttons. RefreshList does so at once, without
    // scrolling or a frame, and the shine moves from level 1 to level 2.
    mapList->RefreshList();
    EXPECT_TRUE(ButtonOf(1)->star1->activeSelf());
    EXPECT_TRUE(ButtonOf(2)->shineAnimation->activeSelf());
    EXPECT_FALSE(ButtonOf(1)->shineAnimation->activeSelf());
}

TEST_F(MapFixture, ASecondPlayActionKeepsOneAvatarAndOneScrollListener)
{
    BuildMap({20, 20, 20});
    engine::GameObject* first = mapList->avatar;
    // BuildMap has already called Init, so this is the second call. It must neither make another
    // avatar nor add another scroll listener, which would handle each scroll twice.
    mapList->Init();
    Create(500);
    EXPECT_EQ(mapList->avatar, first);
    int avatars = 0;
    for (auto& child : content->children()) avatars += child->GetComponent<LevelAvatar>() ? 1 : 0;
    EXPECT_EQ(avatars, 1);
    EXPECT_EQ(scroll->onValueChanged.listeners().size(), 1u);
}

// ---- the avatar ----

engine::Vec3 Lifted(engine::GameObject* button)
{
    // The same lift as in ExpectNearLevel; the two have to change together.
    return button->position() + engine::Vec3{0, 0.8f, 0};
}

void ExpectNear(engine::Vec3 a, engine::Vec3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

TEST_F(MapFixture, AvatarWithoutAPreviousLevelStandsOnTheLevelAtOnce)
{
    BuildMap({20, 20, 20});
    Create(500);
    mapList->StartListAtLevel(8, 0, true, true);
    Frames(1);
    // The avatar stays hidden for the first frame after the start and is placed on the second.
    EXPECT_FALSE(mapList->avatar->activeSelf());
    Frames(1);
    ASSERT_TRUE(mapList->avatar->activeSelf());
    ExpectNear(mapList->avatar->position(), Lifted(ButtonOf(8)->gameObject()));
    EXPECT_EQ(mapList->avatar->GetSiblingIndex(), static_cast<int>(content->childCount()) - 1);
    EXPECT_TRUE(scroll->vertical);
    EXPECT_TRUE(mapList->avatar->GetComponent<LevelAvatar>()->floating);
}

struct WalkCase {
    const char* name;
    int from, to;
};

class AvatarWalkTest : public MapFixture, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(AvatarWalkTest, WalksFromThePreviousLevelWithScrollingOffUntilItStandsOnTheNewOne)
{
    const WalkCase& c = GetParam();
    BuildMap({20, 20, 20});
    Create(500);
    // The new level comes first and the previous one second, the reverse of the order in WalkCase.
    mapList->StartListAtLevel(c.to, c.from, true, true);
    Frames(2);
    engine::Vec3 from = Lifted(ButtonOf(c.from)->gameObject());
    ExpectNear(mapList->avatar->position(), from);
    EXPECT_FALSE(scroll->vertical);
    Frames(29);  // the half-second pause
    EXPECT_FALSE(scroll->vertical);
    Frames(24);  // halfway through the walk
    EXPECT_FALSE(scroll->vertical);
    // Neighbouring buttons lie on opposite sides, at x -200 and 200, so a walk between them must
    // show in x.
    EXPECT_GT(std::fabs(mapList->avatar->position().x - from.x), 1e-3);
    // Together 79 frames since the avatar appeared, about 1.3 seconds, which covers the
    // half-second pause and the whole walk.
    Frames(26);
    EXPECT_TRUE(scroll->vertical);
    EXPECT_TRUE(mapList->avatar->GetComponent<LevelAvatar>()->floating);
    // The avatar stands on the new level even when the view sprang back from the map's foot
    // while it walked.
    engine::Vec3 to = Lifted(ButtonOf(c.to)->gameObject());
    EXPECT_NEAR(mapList->avatar->position().x, to.x, 1e-3);
    EXPECT_NEAR(mapList->avatar->position().y, to.y, 0.01);  // bobbing has begun
}

// Level 2 has the offset (2 - 10) * 96 = -768, so the view is pulled back by that much during the
// walk. For level 8 it is -192.
INSTANTIATE_TEST_SUITE_P(Cases, AvatarWalkTest,
                         ::testing::Values(WalkCase{"MidMap", 7, 8},
                                           WalkCase{"AtTheFootWhileTheViewSpringsBack", 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapFixture, AvatarPortraitFollowsTheChosenAvatar)
{
    // There are two portraits, so the choice 7 is out of range and must fall back to the first.
    struct {
        int chosen;
        const char* sprite;
    } cases[] = {{0, "a0"}, {1, "a1"}, {7, "a0"}};
    for (auto& c : cases) {
        // Written before the component is added, because the portrait is chosen at that moment and
        // no frame runs before the check.
        engine::Preferences::SetInt("avatar_selected", c.chosen);
        engine::GameObject* obj = engine::GameObject::CreateUI("Avatar", nullptr, {10, 10});
        auto* image = obj->AddComponent<engine::Image>();
        obj->AddComponentWith<LevelAvatar>([&](LevelAvatar& a) {
            a.portrait = image;
            a.portraits[0] = std::make_shared<engine::Sprite>(engine::Sprite{.name = "a0"});
            a.portraits[1] = std::make_shared<engine::Sprite>(engine::Sprite{.name = "a1"});
        });
        EXPECT_EQ(image->spriteName(), c.sprite) << "avatar_selected " << c.chosen;
    }
}

// ---- clouds follow the music ----

TEST_F(MapFixture, CloudsShowWithTheMapMusicOnly)
{
    BuildMap({20, 20, 20});
    engine::GameObject* cloud = engine::GameObject::CreateUI("Cloud", view, {10, 10});
    // The null entry checks that ShowOrHide skips missing clouds.
    mapList->Clouds = {cloud, nullptr};
    auto* music = engine::GameObject::Create("Music")->AddComponent<BackgroundMusic>();
    // The lambda holds this fixture, so it has to be removed from the static member before the
    // test ends.
    BackgroundMusic::showClouds = [this](bool shown) { mapList->ShowOrHide(shown); };
    music->SwitchMusic("Bgm_GameScene");
    EXPECT_FALSE(cloud->activeSelf());
    music->SwitchMusic("Bgm_LevelScene");
    EXPECT_TRUE(cloud->activeSelf());
    BackgroundMusic::showClouds = nullptr;
}

}  // namespace
