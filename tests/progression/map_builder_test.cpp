/*
 * Checks the map that scene::BuildMap makes from the game's assets: its designs, the level list
 * over them, the avatar, the clouds and the fallback for a broken path file. Build runs BuildMap,
 * Init, CreatList and one frame in that order, and the tests inspect what these steps leave
 * behind. A second, parameterised fixture sets the window size before Build, then moves the
 * content by hand and, after a frame at each stop, measures whether the shown chunks cover the
 * view and carry the right levels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "engine/sdl/OffscreenRenderer.h"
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
        // The callback is static and outlives the test, while Build leaves one in it that works on
        // this test's map. Emptying it keeps a later test from calling into a map that is gone.
        BackgroundMusic::showClouds = nullptr;
        engine::Screen::SetSize(1080, 1920);
        EngineFixture::TearDown();
    }

    // The closing frame lets the scroll view and the list react to the new content. The 720 levels
    // over three designs of ten buttons take 24 passes, which gives 72 entries.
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

    // The order matters to the callers: front() is taken as the lowest level of a design and
    // back() as the highest.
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
    // The avatar is still hidden after the first frame and appears on the second, so one frame
    // would be too few.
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
    // With an empty list both loops below would pass without checking anything.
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
    // Here places is a string and the JSON breaks off inside the array. The temporary stream dies
    // at the end of the statement, which closes the file before Build can read it.
    std::ofstream(root / "Map" / "path.json") << "{\"chunks\": [{\"places\": \"oops\"}, 7";
    engine::Resources::SetRoots({root.string(), MAHJONG_SOURCE_DIR "/assets", MAHJONG_BIN_DIR "/gen"});
    TRFramework::MapList* map = Build();
    for (auto* design : map->mapPrefabList) EXPECT_EQ(Buttons(design).size(), 10u);
}

// ---- every band of the view shows a chunk, in any window ----

struct WindowCase {
    const char* name;
    int width, height;
};

class MapCoverTest : public MapBuilderTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    // World y-span of `obj`'s rectangle.
    static std::pair<float, float> Span(const engine::GameObject* obj)
    {
        engine::Rect r = obj->LocalRect();
        engine::Affine toWorld = obj->LocalToWorld();
        // The two ends of the left edge are enough as long as the rectangle is not rotated. The
        // min and max keep the pair in order even if the transform flips y.
        float a = toWorld.Apply({r.x, r.y}).y, b = toWorld.Apply({r.x, r.y + r.h}).y;
        return {std::min(a, b), std::max(a, b)};
    }

    // The part of the view over the map that no shown chunk covers, as "from..to" in world
    // units; empty when every band is covered.
    static std::string Uncovered(const TRFramework::MapList* map)
    {
        auto [viewLow, viewHigh] = Span(map->map->gameObject());
        auto [mapLow, mapHigh] = Span(map->map->content);
        // Clipped to the content, because beyond the ends of the map there is nothing to cover.
        float low = std::max(viewLow, mapLow), high = std::min(viewHigh, mapHigh);
        // The content also holds objects that are not chunks, such as the avatar, so a child
        // counts only with a LevelButton in it.
        std::vector<std::pair<float, float>> chunks;
        for (const auto& child : map->map->content->children())
            if (child->activeInHierarchy() && child->GetComponentInChildren<LevelButton>())
                chunks.push_back(Span(child.get()));
        std::sort(chunks.begin(), chunks.end());
        constexpr float kSlack = 1e-3f;  // a fifth of a reference pixel
        // The top of the gapless cover so far. For a view 1..7, the spans 0..4 and 4..8 raise it
        // from 1 to 4 to 8 and nothing is blank. If the second span were 5..8, the loop would stop
        // at 4 and report the gap from 4 to 7.
        float reached = low;
        for (auto [from, to] : chunks) {
            if (from > reached + kSlack) break;
            reached = std::max(reached, to);
        }
        if (reached + kSlack >= high) return "";
        return std::to_string(reached) + ".." + std::to_string(high);
    }

    // Each shown chunk stands on an entry and numbers its buttons from that entry's first
    // level; no two stand on one entry; only the last entry is fogged.
    static void ExpectChunksNumberedForTheirEntries(const TRFramework::MapList* map, float y)
    {
        const auto& entries = map->mapListItemManager.listDatas;
        std::vector<int> shown;
        for (const auto& child : map->map->content->children()) {
            if (!child->activeInHierarchy()) continue;
            auto buttons = Buttons(child.get());
            if (buttons.empty()) continue;
            // Entry k sits k * 1920 above the content's foot, so a chunk at y 3840 shows entry 2.
            // Rounding absorbs float error.
            int k = static_cast<int>(std::lround(child->localPosition().y / 1920.0f));
            // A failed ASSERT leaves just this helper and not the test that called it, which is
            // why the caller looks at HasFailure afterwards.
            ASSERT_TRUE(k >= 0 && k < static_cast<int>(entries.size())) << "content y " << y;
            EXPECT_EQ(std::count(shown.begin(), shown.end(), k), 0) << "entry " << k << " twice at content y " << y;
            shown.push_back(k);
            EXPECT_EQ(buttons.front()->numLevel, entries[k]->levelIndex) << "entry " << k << " at content y " << y;
            EXPECT_EQ(buttons.back()->numLevel, entries[k]->levelIndex + static_cast<int>(buttons.size()) - 1);
            if (engine::GameObject* mask = child->FindChild("Mask"))
                EXPECT_EQ(mask->GetComponent<engine::Image>()->enabled(), k + 1 == static_cast<int>(entries.size()))
                    << "entry " << k;
        }
    }
};

TEST_P(MapCoverTest, ScrollingFromTheTopToTheFootLeavesNoBlankBand)
{
    const WindowCase& c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    TRFramework::MapList* map = Build();
    // Elastic pull or inertia would shift the content after it is placed, and the stop measured
    // would not be the one asked for.
    map->map->movementType = engine::ScrollRect::MovementType::Unrestricted;
    map->map->inertia = false;
    const float viewHeight = map->map->gameObject()->size().y;
    const float top = map->map->content->size().y - viewHeight;
    std::vector<float> stops;
    for (float offset = top; offset > 0; offset -= 137) stops.push_back(offset);
    // Every chunk border at each edge of the view, and a hair either side of it.
    for (float border = 0; border <= top; border += 1920)
        for (float edge : {border, border - viewHeight})
            for (float hair : {-1.0f, 0.0f, 1.0f})
                if (edge + hair >= 0 && edge + hair <= top) stops.push_back(edge + hair);
    std::sort(stops.begin(), stops.end(), std::greater<>());
    stops.push_back(0);

    engine::sdl::OffscreenRenderer renderer;
    const std::string shots = MAHJONG_BIN_DIR "/shots/";
    std::filesystem::create_directories(shots);
    size_t shot = 0;
    for (float offset : stops) {
        engine::Vec3 p = map->map->content->localPosition();
        map->map->content->SetLocalPosition({p.x, -offset, p.z});
        engine::Engine::StepFrames(1);
        ASSERT_EQ(Uncovered(map), "") << "content y " << -offset;
        ExpectChunksNumberedForTheirEntries(map, -offset);
        if (HasFailure()) return;
        // A picture across the map's first three borders, to look at.
        if (shot < 3 && std::fmod(offset + viewHeight / 2, 1920.0f) < 137 && offset < 4 * 1920) {
            std::string error;
            std::string file = shots + "map-" + c.name + "-" + std::to_string(shot++) + ".png";
            EXPECT_TRUE(renderer.Screenshot(engine::Engine::BuildDrawList(), file, error)) << error;
        }
    }
    // A view taller than a chunk needs at most one copy of a design; a 9:16 view none.
    const bool tall = viewHeight > 1920.5f;
    // The count includes the design itself. The window starts one entry below the view's bottom
    // edge. A 1920 view with its edges in entries 3 and 4 needs 2..4, one per design; a 2400 view
    // can reach from 3 into 5 and needs 2..5, so one design is shown twice.
    for (auto* design : map->mapPrefabList)
        EXPECT_EQ(map->mapListItemManager.chunkPool.InstanceCount(design), tall ? 2u : 1u) << design->name();
}

INSTANTIATE_TEST_SUITE_P(Windows, MapCoverTest,
                         ::testing::Values(WindowCase{"Portrait540x960", 540, 960},
                                           WindowCase{"Tall1080x2400", 1080, 2400},
                                           WindowCase{"VeryTall600x1600", 600, 1600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
