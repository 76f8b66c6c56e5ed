#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/PuzzleMatchManager.h"
#include "core/SceneManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "progression/HomeController.h"
#include "progression/LevelButton.h"
#include "progression/MapList.h"
#include "progression/MapStageController.h"
#include "scene/Scenes.h"
#include "support/FrontendFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The main scene as the game starts it, run until start-up has placed the map.
class HomeMapTest : public FrontendTest {
protected:
    void StartGame()
    {
        scene::RegisterAll();
        ASSERT_TRUE(engine::SceneSystem::LoadScene("OneSceneOnly"));
        engine::Engine::StepFrames(10, kFrame);
        home_ = HomeController::instance;
        map_ = TRFramework::MapList::Instance;
        ASSERT_NE(home_, nullptr);
        ASSERT_NE(map_, nullptr);
    }

    // Comes back from a round started at `pre` with the frontier stored at `now`, as the win
    // pop-up's home button does, and lets the map settle.
    void ReturnFromRound(int pre, int now)
    {
        PuzzleMatchManager::instance->lastSelectedFakerLevel = pre;
        engine::Preferences::SetInt("next_level", now);
        home_->RenderList();
        engine::Engine::StepFrames(120, kFrame);
    }

    bool Logged(const std::string& line) const
    {
        auto recent = engine::Log::Recent(200);
        return std::any_of(recent.begin(), recent.end(),
                           [&](const std::string& l) { return l.find(line) != std::string::npos; });
    }

    float ContentY() const { return map_->map->content->localPosition().y; }
    // Whether the view is nearer to `level` than to `other` (the scroll view's own inertia may
    // carry it on a little after a jump).
    bool ViewNearer(int level, int other) const
    {
        return std::abs(ContentY() + map_->LevelOffset(level)) < std::abs(ContentY() + map_->LevelOffset(other));
    }

    HomeController* home_ = nullptr;
    TRFramework::MapList* map_ = nullptr;
};

TEST_F(HomeMapTest, StartUpLandsOnTheMapAtLevelOneWithTheAvatarOnIt)
{
    StartGame();
    EXPECT_FALSE(home_->IsShowing);
    ASSERT_NE(MapStageController::instance, nullptr);
    EXPECT_TRUE(MapStageController::instance->IsShowing);
    EXPECT_EQ(SceneManager::instance->PreviousScreen, SceneManager::ScreenEnum::Home);
    EXPECT_EQ(map_->NowLevel, 1);
    EXPECT_EQ(map_->PreLevel, 0);
    ASSERT_NE(map_->avatar, nullptr);
    EXPECT_TRUE(map_->avatar->activeSelf());
    EXPECT_TRUE(map_->map->vertical);
}

TEST_F(HomeMapTest, ReturningFromTheFrontierWalksTheAvatarOn)
{
    StartGame();
    PuzzleMatchManager::instance->lastSelectedFakerLevel = 7;
    engine::Preferences::SetInt("next_level", 8);
    home_->RenderList();
    engine::Engine::StepFrames(10, kFrame);
    EXPECT_EQ(map_->NowLevel, 8);
    EXPECT_EQ(map_->PreLevel, 7);
    EXPECT_FALSE(map_->map->vertical);  // scrolling waits for the walk
    engine::Engine::StepFrames(90, kFrame);
    EXPECT_TRUE(map_->map->vertical);
    EXPECT_FALSE(Logged("##########_mapList.JumpLevel"));
}

TEST_F(HomeMapTest, LeavingLevelOneBeforeAnyWinKeepsTheAvatarOnLevelOne)
{
    // A fresh install has no stored frontier yet; leaving its first round must not place the
    // map at a level 0 that has no button.
    StartGame();
    engine::Preferences::DeleteKey("next_level");
    PuzzleMatchManager::instance->lastSelectedFakerLevel = 1;
    home_->RenderList();
    engine::Engine::StepFrames(120, kFrame);
    EXPECT_EQ(map_->NowLevel, 1);
    EXPECT_FALSE(Logged("##########_mapList.JumpLevel"));
    ASSERT_NE(map_->avatar, nullptr);
    EXPECT_TRUE(map_->avatar->activeSelf());
    EXPECT_EQ(map_->avatar->position().x, map_->map->content->FindChild("0/LevelButton")->position().x);
}

TEST_F(HomeMapTest, ReturningFromAnOlderLevelShowsItAndKeepsTheAvatarOnTheFrontier)
{
    struct Case {
        int pre, now;
        bool jumps;
    };
    const Case cases[] = {
        {.pre = 0, .now = 25, .jumps = false},
        {.pre = 12, .now = 12, .jumps = false},
        {.pre = 30, .now = 57, .jumps = true},
        {.pre = 57, .now = 30, .jumps = true},
    };
    StartGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pre) + " -> " + std::to_string(c.now));
        ReturnFromRound(c.pre, c.now);
        EXPECT_EQ(map_->NowLevel, c.now);
        EXPECT_EQ(Logged("##########_mapList.JumpLevel" + std::to_string(c.pre)), c.jumps);
        if (c.jumps) EXPECT_TRUE(ViewNearer(c.pre, c.now)) << ContentY();
        EXPECT_TRUE(map_->map->vertical);
    }
}

// After a replay of an older level the avatar stands on the frontier's button, not at the
// middle of the screen, however many replays came before.
TEST_F(HomeMapTest, AfterReplayingOlderLevelsTheAvatarStandsOnTheFrontier)
{
    StartGame();
    for (int pre : {12, 20, 12}) {
        SCOPED_TRACE("replay of " + std::to_string(pre));
        ReturnFromRound(pre, 31);
        // The view shows the replayed level; scrolled back, the frontier must carry the avatar.
        map_->map->content->SetLocalPosition({0, -map_->LevelOffset(31), 0});
        engine::Engine::StepFrames(5, kFrame);
        std::vector<LevelButton*> buttons;
        map_->map->content->GetComponentsInChildren<LevelButton>(buttons);
        engine::GameObject* frontier = nullptr;
        for (LevelButton* b : buttons)
            if (b->numLevel == 31) frontier = b->gameObject();
        ASSERT_NE(frontier, nullptr) << "the frontier's button is on the map";
        ASSERT_TRUE(map_->avatar->activeSelf());
        EXPECT_NEAR(map_->avatar->position().x, frontier->position().x, 0.01f);
        EXPECT_NEAR(map_->avatar->position().y - frontier->position().y, 0.8f, 0.25f) << "lifted, bobbing";
    }
}

}  // namespace
