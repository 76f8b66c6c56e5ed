// Whole rounds through the game itself: the real main scene, headless, simulated time, and a bot
// that taps free pairs through the raycast as a finger would. Also the cost of one frame of the
// play screen with the largest board, drawn offscreen at 1080 x 1920.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <map>
#include <string>

#include "app/App.h"
#include "app/GameCommands.h"
#include "app/Options.h"
#include "core/CardTemplateController.h"
#include "core/LevelStart.h"
#include "core/PlayGameController.h"
#include "core/SceneManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/LabelPress.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/WindowRenderer.h"

#include <SDL.h>

namespace {

using namespace engine;
constexpr float kFrame = 1.0f / 60.0f;

PlayGameController* BootGame(const std::string& name);

// Boots the game, as the binary does, with a fresh data folder, and opens the main scene. The
// benchmarks of this file share it while it stands: the configuration loader lives for the
// process, as in the game. Another benchmark that reset the engine in between (in an interleaved
// run) took the scene down with its controller, so the game is booted again.
PlayGameController* Game()
{
    static PlayGameController* play = nullptr;
    if (play && SceneManager::instance && SceneManager::instance->PlayGameController == play) return play;
    if (play) Engine::Reset();
    play = BootGame("round");
    return play;
}

PlayGameController* BootGame(const std::string& name)
{
    Log::SetEcho(false);
    auto dir = std::filesystem::temp_directory_path() / ("mahjong_bench_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    app::Options options;
    options.dataDir = dir.string();
    options.seed = 1;
    options.clock = "2026-12-23T10:00:00";
    std::string error;
    if (!app::Boot(options, error) || !app::OpenMainScene(&error)) {
        Log::Error("bench: " + error);
        return nullptr;
    }
    return SceneManager::instance ? SceneManager::instance->PlayGameController : nullptr;
}

Vec2 FaceCentre(const PlayGameController& play, int id)
{
    GameObject* face = play.CardView(id)->CardIndex->gameObject();
    Rect r = face->LocalRect();
    return face->LocalToWorld().Apply({r.x + r.w / 2, r.y + r.h / 2});
}

// Taps a tile as a player would. The rate question may open over the board in a round; the
// player answers it ("Don't ask again") and then taps the tile.
void TapTile(PlayGameController& play, int id)
{
    const Vec2 at = FaceCentre(play, id);
    GameObject* hit = InputSystem::Raycast(at);
    while (hit && hit != play.TableCard()) hit = hit->parent();
    if (!hit) LabelPress::Press("RateGameController.DontAskAgain");
    InputSystem::Tap(at);
}

// The first free pair in free-list order, as a player scanning the board would find it.
std::optional<std::pair<int, int>> FirstFreePair(const board::Board& board)
{
    std::map<int, int> seen;
    for (int id : board.ListCardCanClick()) {
        int face = board.Card(id).CardIndex;
        if (auto it = seen.find(face); it != seen.end()) return std::make_pair(it->second, id);
        seen.emplace(face, id);
    }
    return std::nullopt;
}

// Starts the campaign level with the most tiles and waits out its loading screen.
void StartLargestLevel()
{
    size_t largest = 0;
    const auto& xs = SceneManager::instance->X_Pos;
    for (size_t i = 0; i < xs.size(); ++i)
        if (xs[i].size() > xs[largest].size()) largest = i;
    LevelStart::StartCampaignLevel(int(largest) + 1);
    for (int i = 0; i < 120; ++i) Engine::Step(kFrame);
}

struct RoundCount {
    int matches = 0, shuffles = 0, won = 0;
};

// Plays campaign level `level` from its start to the win pop-up and closes the pop-up.
RoundCount PlayLevel(PlayGameController& play, int level)
{
    RoundCount count;
    if (!LevelStart::StartCampaignLevel(level)) return count;
    for (int i = 0; i < 600 && !play.IsShowing; ++i) Engine::Step(kFrame);
    bool shuffling = false;
    for (int frames = 0; frames < 200000 && play.CurrentStatus != PlayGameController::GameStatus::Win; ++frames) {
        if (play.isCheckShuffle() && !shuffling) ++count.shuffles;
        shuffling = play.isCheckShuffle();
        auto pair = play.canClick && !play.isCheckShuffle() ? FirstFreePair(play.Board()) : std::nullopt;
        if (pair) {
            TapTile(play, pair->first);
            TapTile(play, pair->second);
            ++count.matches;
        }
        Engine::Step(kFrame);
    }
    count.won = play.CurrentStatus == PlayGameController::GameStatus::Win ? 1 : 0;
    for (int i = 0; i < 120 && !LabelPress::Press("WinPopup.onButtonHomeClick"); ++i) Engine::Step(kFrame);
    for (int i = 0; i < 60; ++i) Engine::Step(kFrame);
    return count;
}

void BM_AutoplayCampaign(benchmark::State& state)
{
    PlayGameController* play = Game();
    if (!play) {
        state.SkipWithError("the main scene did not start");
        return;
    }
    RoundCount total;
    int levels = int(SceneManager::instance->AllMapData.size());
    for (auto _ : state) {
        for (int level = 1; level <= levels; ++level) {
            RoundCount round = PlayLevel(*play, level);
            total.matches += round.matches;
            total.shuffles += round.shuffles;
            total.won += round.won;
        }
    }
    state.counters["levels"] = levels;
    state.counters["wins"] = total.won;
    state.counters["matches"] = total.matches;
    state.counters["shuffles"] = total.shuffles;
}
BENCHMARK(BM_AutoplayCampaign)->Iterations(1)->Unit(benchmark::kSecond);

// One frame of the play screen showing the campaign's largest board: update and offscreen drawing.
void BM_PlayScreenFrame144(benchmark::State& state)
{
    PlayGameController* play = Game();
    if (!play) {
        state.SkipWithError("the main scene did not start");
        return;
    }
    Screen::SetSize(1080, 1920);
    StartLargestLevel();
    auto renderer = sdl::CreateOffscreenRenderer();
    Engine::SetRenderer(renderer.get());
    Engine::Step(kFrame);  // textures and texts loaded before timing
    for (auto _ : state) Engine::Step(kFrame);
    state.counters["tiles"] = double(play->Board().TilesOnBoard());
    state.counters["items"] = double(Engine::BuildDrawList().items.size());
    Engine::SetRenderer(nullptr);
}
BENCHMARK(BM_PlayScreenFrame144)->Unit(benchmark::kMillisecond);

// One frame of the play screen with the largest board in a real desktop window drawn in
// software, as on a machine without a GPU: update, drawing and handing the pixels to the window
// system. Under X (DISPLAY set, SDL_VIDEODRIVER unset) the present is a real one. Arg 0: an idle
// board; 1: a tile selected and let go in every frame; 2: the whole window drawn again each frame.
void BM_PlayScreenWindowFrame144(benchmark::State& state)
{
    PlayGameController* play = Game();
    if (!play) {
        state.SkipWithError("the main scene did not start");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* sdlRenderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!sdlRenderer) {
        state.SkipWithError(SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    {
        sdl::WindowRenderer drawer(sdlRenderer, window);
        sdl::Viewport viewport = sdl::Letterbox::Fit(540, 960);
        drawer.SetViewport(viewport);
        Screen::SetSize(viewport.w, viewport.h);
        StartLargestLevel();
        Engine::SetRenderer(&drawer);
        for (int i = 0; i < 30; ++i) Engine::Step(kFrame);  // textures and texts loaded before timing
        const int mode = int(state.range(0));
        auto freeTiles = play->Board().ListCardCanClick();
        int tile = freeTiles.empty() ? -1 : freeTiles.front();
        uint64_t presentedBefore = drawer.framesPresented();
        for (auto _ : state) {
            SDL_PumpEvents();
            if (mode == 1 && tile >= 0) InputSystem::Tap(FaceCentre(*play, tile));
            if (mode == 2) drawer.Invalidate();
            Engine::Step(kFrame);
        }
        state.counters["tiles"] = double(play->Board().TilesOnBoard());
        state.counters["presented"] =
            double(drawer.framesPresented() - presentedBefore) / double(std::max<int64_t>(1, state.iterations()));
        Engine::SetRenderer(nullptr);
    }
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Screen::SetSize(1080, 1920);
}
BENCHMARK(BM_PlayScreenWindowFrame144)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The game's free-tile update on the largest board: the model's rule, the overlays of every tile
// view and the reaction (here the overlay refresh of a board with a free pair).
void BM_GameCheckBlockPerCard144(benchmark::State& state)
{
    PlayGameController* play = Game();
    if (!play) {
        state.SkipWithError("the main scene did not start");
        return;
    }
    StartLargestLevel();
    for (auto _ : state) play->CheckBlockPerCard();
    state.counters["tiles"] = double(play->Board().TilesOnBoard());
}
BENCHMARK(BM_GameCheckBlockPerCard144);

}  // namespace
