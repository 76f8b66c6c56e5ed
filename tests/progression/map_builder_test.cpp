#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "progression/LevelAvatar.h"
#include "progression/LevelButton.h"
#include "progression/MapList.h"
#include "scene/CampaignBuilders.h"
#include "ui/BackgroundMusic.h"

namespace {

// The game's own map, built as the main scene builds it.
class MapBuilderTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine::Resources::SetRoots({MAHJONG_SOURCE_DIR "/assets", MAHJONG_BIN_DIR "/gen"});
    }
    void TearDown() override
    {
        BackgroundMusic::showClouds = nullptr;
        EngineFixture::TearDown();
    }

    TRFramework::MapList* Build()
    {
        engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas", nullptr, {1080, 1920});
        canvas->AddComponent<engine::Canvas>();
        TRFramework::MapList* map = scene::BuildMap(canvas);
        map->Init();
        map->CreatList(720);
        engine::Engine::StepFrames(1);
        return map;
    }

    static std::vector<LevelButton*> Buttons(engine::GameObject* design)
    {
        std::vector<LevelButton*> buttons;
        design->GetComponentsInChildren<LevelButton>(buttons, true);
        return buttons;
    }
};

TEST_F(MapBuilderTest, ThreeChunkDesignsOfTenButtonsAlongThePathWithTheFogOnTheLast)
{
    TRFramework::MapList* map = Build();
    ASSERT_EQ(map->mapPrefabList.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        engine::GameObject* design = map->mapPrefabList[i];
        auto* picture = design->GetComponent<engine::Image>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->spriteName(), "Map/chunk_" + std::to_string(i));
        auto buttons = Buttons(design);
        ASSERT_EQ(buttons.size(), 10u);
        // The path runs upwards: each button of a design lies above the one before.
        for (size_t b = 1; b < buttons.size(); ++b)
            EXPECT_GT(buttons[b]->gameObject()->localPosition().y, buttons[b - 1]->gameObject()->localPosition().y);
        EXPECT_EQ(design->FindChild("Mask") != nullptr, i == 2);
    }
    EXPECT_EQ(map->mapListItemManager.listDatas.size(), 72u);
    EXPECT_FALSE(map->mapPrefabList[2]->FindChild("Mask")->GetComponent<engine::Image>()->enabled());
    EXPECT_FALSE(map->map->horizontal);
    EXPECT_TRUE(map->map->vertical);
    EXPECT_TRUE(map->map->inertia);
    EXPECT_EQ(map->map->movementType, engine::ScrollRect::MovementType::Elastic);
}

TEST_F(MapBuilderTest, FreshInstallShowsLevelOneAsTheFrontierWithTheAvatarOnIt)
{
    TRFramework::MapList* map = Build();
    map->StartListAtLevel(1, 0, true, true);
    engine::Engine::StepFrames(3);
    LevelButton* first = Buttons(map->mapPrefabList[0]).front();
    EXPECT_EQ(first->numLevel, 1);
    EXPECT_TRUE(first->shineAnimation->activeSelf());
    EXPECT_EQ(first->buttonImage->sprite, first->currentButtonSprite);
    ASSERT_NE(map->avatar, nullptr);
    EXPECT_TRUE(map->avatar->activeSelf());
    EXPECT_NEAR(map->avatar->position().x, first->gameObject()->position().x, 1e-3);
}

TEST_F(MapBuilderTest, ThePortraitFollowsTheChosenAvatar)
{
    engine::Preferences::SetInt("avatar_selected", 1);
    TRFramework::MapList* map = Build();
    auto* portrait = map->avatar->FindChild("Portrait")->GetComponent<engine::Image>();
    EXPECT_EQ(portrait->spriteName(), "UI/avatar_1");
}

TEST_F(MapBuilderTest, TheMusicShowsTheCloudsWithTheMapTrackOnly)
{
    TRFramework::MapList* map = Build();
    ASSERT_FALSE(map->Clouds.empty());
    ASSERT_TRUE(BackgroundMusic::showClouds);
    BackgroundMusic::showClouds(false);
    for (auto* cloud : map->Clouds) EXPECT_FALSE(cloud->activeSelf());
    BackgroundMusic::showClouds(true);
    for (auto* cloud : map->Clouds) EXPECT_TRUE(cloud->activeSelf());
}

TEST_F(MapBuilderTest, AnUnreadablePathFileKeepsTenButtonsPerChunk)
{
    namespace fs = std::filesystem;
    fs::path root = fs::path(dir_) / "assets";
    fs::create_directories(root / "Map");
    std::ofstream(root / "Map" / "path.json") << "{\"chunks\": [{\"places\": \"oops\"}, 7";
    engine::Resources::SetRoots({root.string(), MAHJONG_SOURCE_DIR "/assets", MAHJONG_BIN_DIR "/gen"});
    TRFramework::MapList* map = Build();
    for (auto* design : map->mapPrefabList) EXPECT_EQ(Buttons(design).size(), 10u);
}

}  // namespace
