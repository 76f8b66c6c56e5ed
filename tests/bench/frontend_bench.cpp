// Cost of drawing one frame offscreen at 1080 x 1920: a full 144-tile board over a background,
// with 300 UI objects (pictures and texts) around it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/PngFile.h"

namespace {

using namespace engine;

// Builds the frame's objects once: background, 144 tiles in 4 layers, 300 UI objects.
void BuildBoard()
{
    Log::SetEcho(false);
    // Run from the build folder, or point MAHJONG_BIN_DIR at it.
    const char* bin = std::getenv("MAHJONG_BIN_DIR");
    // An unset or empty variable falls back to the current folder.
    Resources::SetRoots({std::string(bin && *bin ? bin : ".") + "/gen"});
    Screen::SetSize(1080, 1920);
    GameObject* canvas = GameObject::CreateUI("Canvas", nullptr, {1080, 1920});
    canvas->AddComponent<Canvas>();
    // Adds one image object; the sprite path is relative to the root set above and has no
    // extension.
    auto picture = [](const std::string& name, GameObject* parent, const std::string& path, Vec2 pos, Vec2 size) {
        GameObject* o = GameObject::CreateUI(name, parent, size);
        o->SetLocalPosition({pos.x, pos.y, 0});
        auto* img = o->AddComponent<Image>();
        img->SetSprite(path);
        return img;
    };
    picture("Background", canvas, "Backgrounds/0", {0, 0}, {1080, 1920});
    GameObject* board = GameObject::CreateUI("Board", canvas, {1000, 1200});
    int placed = 0;
    // Layers shrink by two columns and two rows each, and the count ends all three loops: layer 0
    // takes 12 * 8 = 96 tiles and layer 1 the other 48 of its 60 places.
    for (int layer = 0; layer < 4 && placed < 144; ++layer) {
        int cols = 12 - layer * 2, rows = 8 - layer * 2;
        for (int r = 0; r < rows && placed < 144; ++r)
            for (int c = 0; c < cols && placed < 144; ++c, ++placed) {
                // Centres each layer on the board, then shifts it 6 left and 8 up per layer. The
                // first tile of layer 0 lands at (-440, -350), that of layer 1 at (-366, -242).
                Vec2 pos{(c - (cols - 1) / 2.0f) * 80 - layer * 6, (r - (rows - 1) / 2.0f) * 100 + layer * 8};
                // Faces repeat after 42 tiles, so the board draws every face of set 0.
                picture("Tile", board, "Tiles/0/" + std::to_string(placed % 42), pos, {80, 100});
            }
    }
    for (int i = 0; i < 300; ++i) {
        // Twelve columns and 25 rows: x runs from -480 to 488 and y from 900 down to 612. Rows are
        // only 12 apart, so the 72-high icons overlap.
        Vec2 pos{-480.0f + (i % 12) * 88, 900.0f - (i / 12) * 12};
        // Every fifth object is a label, giving 60 texts and 240 icons; the labels alternate
        // between Latin and Chinese text.
        if (i % 5 == 0) {
            GameObject* o = GameObject::CreateUI("Label", canvas, {160, 50});
            o->SetLocalPosition({pos.x, pos.y, 0});
            auto* t = o->AddComponent<Text>();
            t->text = i % 10 == 0 ? "Level " + std::to_string(i) : "关卡 " + std::to_string(i);
            t->fontSize = 32;
            t->color = Color::White();
        } else {
            const char* icons[] = {"UI/star_on", "UI/hint", "UI/undo", "UI/shuffle", "UI/pause"};
            picture("Icon", canvas, icons[i % 5], pos, {72, 72});
        }
    }
    Engine::Step(1 / 60.f);
}

// Times drawing alone: the list is built once and drawn again unchanged. The gap to
// BM_BuildAndDrawBoardFrame is roughly the cost of building the list.
void BM_DrawBoardFrameOffscreen(benchmark::State& state)
{
    BuildBoard();
    DrawList list = Engine::BuildDrawList();
    auto renderer = sdl::CreateOffscreenRenderer();
    renderer->Draw(list);  // textures and text loaded before timing
    for (auto _ : state) renderer->Draw(list);
    state.counters["items"] = double(list.items.size());
    // BuildBoard does not clear the scene itself, so without this reset the next run would add a
    // second board to this one.
    Engine::Reset();
}
BENCHMARK(BM_DrawBoardFrameOffscreen)->Unit(benchmark::kMillisecond);

// Times building the list and drawing it together; the scene is not stepped between frames, so
// each list describes the same picture.
void BM_BuildAndDrawBoardFrame(benchmark::State& state)
{
    BuildBoard();
    auto renderer = sdl::CreateOffscreenRenderer();
    // A first draw before timing, so loading textures and text is not counted.
    renderer->Draw(Engine::BuildDrawList());
    for (auto _ : state) renderer->Draw(Engine::BuildDrawList());
    Engine::Reset();
}
BENCHMARK(BM_BuildAndDrawBoardFrame)->Unit(benchmark::kMillisecond);

// Reading the 1080 x 1920 backdrop at its own size and at the size a 540 x 960 window draws it
// (averaged down while its rows are read), and the tile face a 540 x 960 board draws.
void BM_ReadPicture(benchmark::State& state, const char* sprite, int width, int height)
{
    const char* bin = std::getenv("MAHJONG_BIN_DIR");
    // This benchmark does not call BuildBoard, so it has to set the root itself.
    Resources::SetRoots({std::string(bin && *bin ? bin : ".") + "/gen"});
    // The lookup happens once, outside the loop; only loading and freeing are timed.
    auto file = Resources::FindFile(sprite, {".png"});
    if (!file) {
        state.SkipWithError("no generated art: run from the build folder");
        return;
    }
    for (auto _ : state) {
        std::string error;
        sdl::PngFile::Picture p = sdl::PngFile::Load(*file, width, height, error);
        if (!p.surface) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The caller owns the loaded surface; without this, each iteration would leak one, about 8
        // MB for a 1080 x 1920 picture at four bytes a pixel.
        SDL_FreeSurface(p.surface);
    }
}
// A width and height of 0 ask for the picture's own size.
BENCHMARK_CAPTURE(BM_ReadPicture, backdrop_own_size, "Backgrounds/0", 0, 0)->Unit(benchmark::kMillisecond);
// Half of each side, so a quarter of the pixels are kept.
BENCHMARK_CAPTURE(BM_ReadPicture, backdrop_half_size, "Backgrounds/0", 540, 960)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadPicture, tile_own_size, "Tiles/0/5", 0, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadPicture, tile_board_size, "Tiles/0/5", 48, 60)->Unit(benchmark::kMicrosecond);

}  // namespace
