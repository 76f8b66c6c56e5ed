// The scrolling level map: building its list, a frame while it scrolls across chunk borders
// (update and offscreen drawing at 1080 x 1920), a scroll that stays inside the window, and the
// number of objects under the map for short and long lists.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/board/LayoutText.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "progression/MapList.h"
#include "scene/CampaignBuilders.h"

namespace {

using namespace engine;

// The game's map on a 1080 x 1920 canvas, initialised as the home screen's play action does.
TRFramework::MapList* BuildGameMap()
{
    Log::SetEcho(false);
    // Run from the build folder, or point MAHJONG_BIN_DIR at it.
    const char* bin = std::getenv("MAHJONG_BIN_DIR");
    Resources::SetRoots({std::string(bin && *bin ? bin : ".") + "/gen"});
    Screen::SetSize(1080, 1920);
    GameObject* canvas = GameObject::CreateUI("Canvas", nullptr, {1080, 1920});
    canvas->AddComponent<Canvas>();
    TRFramework::MapList* map = scene::BuildMap(canvas);
    map->Init();
    return map;
}

size_t CountObjects(GameObject* root)
{
    size_t count = 0;
    root->Visit([&](GameObject&) { ++count; });
    return count;
}

void MoveContent(TRFramework::MapList* map, float y)
{
    Vec3 p = map->map->content->localPosition();
    map->map->content->SetLocalPosition({p.x, y, p.z});
}

void BM_MapCreatListFor720Levels(benchmark::State& state)
{
    TRFramework::MapList* map = BuildGameMap();
    for (auto _ : state) {
        map->CreatList(720);
        benchmark::DoNotOptimize(map->mapListItemManager.listItems.size());
    }
    state.counters["entries"] = double(map->mapListItemManager.listDatas.size());
    Engine::Reset();
}
BENCHMARK(BM_MapCreatListFor720Levels)->Unit(benchmark::kMillisecond);

// The whole map from nothing: its scene objects, the list for 720 levels and the first window.
void BM_MapBuildSceneAndListFor720Levels(benchmark::State& state)
{
    for (auto _ : state) {
        TRFramework::MapList* map = BuildGameMap();
        map->CreatList(720);
        benchmark::DoNotOptimize(map);
        state.PauseTiming();
        Engine::Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapBuildSceneAndListFor720Levels)->Unit(benchmark::kMillisecond);

// One frame of a steady scroll of 240 units a frame (a border every 8 frames): the map's update,
// the draw list and offscreen drawing.
void BM_MapScrollFrameOffscreen(benchmark::State& state)
{
    TRFramework::MapList* map = BuildGameMap();
    map->CreatList(720);
    map->map->movementType = ScrollRect::MovementType::Unrestricted;
    Engine::Step(1 / 60.f);
    auto renderer = sdl::CreateOffscreenRenderer();
    renderer->Draw(Engine::BuildDrawList());  // textures loaded before timing
    const float top = 70 * 1920.0f;
    float y = 0;
    int before = map->mapListItemManager.renderCount;
    std::vector<double> frameMs;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        y -= 240;
        if (-y > top) y = 0;
        MoveContent(map, y);
        Engine::Step(1 / 60.f);
        renderer->Draw(Engine::BuildDrawList());
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];
    state.counters["window_changes"] = double(map->mapListItemManager.renderCount - before);
    state.counters["frames"] = double(frameMs.size());
    Engine::Reset();
}
BENCHMARK(BM_MapScrollFrameOffscreen)->Unit(benchmark::kMillisecond);

// Scrolling back and forth inside one entry: the window stays, so nothing is rendered again.
void BM_MapScrollInsideTheWindow(benchmark::State& state)
{
    TRFramework::MapList* map = BuildGameMap();
    map->CreatList(720);
    map->map->movementType = ScrollRect::MovementType::Unrestricted;
    map->map->inertia = false;  // the content goes only where the loop puts it
    // Both ends of the back-and-forth once, so the window is settled before counting.
    for (float y : {-5 * 1920.0f - 200, -5 * 1920.0f - 1400, -5 * 1920.0f - 200}) {
        MoveContent(map, y);
        Engine::Step(1 / 60.f);
    }
    int before = map->mapListItemManager.renderCount;
    std::vector<Vec3> placed;
    for (auto* design : map->mapPrefabList) placed.push_back(design->localPosition());
    int frame = 0;
    for (auto _ : state) {
        MoveContent(map, -5 * 1920.0f - 200 - (frame++ % 2 ? 1200.0f : 0.0f));
        Engine::Step(1 / 60.f);
    }
    int moved = 0;
    for (size_t i = 0; i < placed.size(); ++i) moved += map->mapPrefabList[i]->localPosition() != placed[i];
    state.counters["renders"] = double(map->mapListItemManager.renderCount - before);
    state.counters["designs_moved"] = moved;
    Engine::Reset();
}
BENCHMARK(BM_MapScrollInsideTheWindow)->Unit(benchmark::kMicrosecond);

// The objects under the map do not grow with the level count.
void BM_MapObjectCount(benchmark::State& state)
{
    TRFramework::MapList* map = BuildGameMap();
    for (auto _ : state) map->CreatList(static_cast<int>(state.range(0)));
    state.counters["objects"] = double(CountObjects(map->gameObject()));
    state.counters["entries"] = double(map->mapListItemManager.listDatas.size());
    Engine::Reset();
}
BENCHMARK(BM_MapObjectCount)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Reading the campaign's layouts as the game does at start: every folder's texts (read side by
// side), parsed into the layout lists in order.
void BM_LoadCampaignLayouts(benchmark::State& state)
{
    Log::SetEcho(false);
    Resources::SetRoots({MAHJONG_SOURCE_DIR "/assets"});
    size_t levels = 0;
    for (auto _ : state) {
        board::LayoutLists lists;
        for (auto& texts : Resources::LoadAllText(board::CampaignFolders(600)))
            board::AppendLayoutFolder(std::move(texts), lists);
        levels = lists.x.size();
    }
    state.counters["levels"] = double(levels);
}
BENCHMARK(BM_LoadCampaignLayouts)->Unit(benchmark::kMillisecond);

}  // namespace
