// One analytics event fanned out through every tracker: the maker's tracker (record built and
// its post queued to a worker), Umeng and Firebase trackers, TalkingData and AppsFlyer. The post
// itself runs on the thread pool, off the measured main thread.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "config/GameConfigHelper.h"
#include "config/PuzzleConfig.h"
#include "config/ServerUrl.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ThreadPool.h"
#include "tracking/DataTrackingManager.h"
#include "tracking/ErrorReport.h"
#include "tracking/EventReport.h"
#include "tracking/FirebaseDataTracker.h"
#include "tracking/StartupHooks.h"
#include "tracking/UmengDataTracker.h"
#include "tracking/platform/PlatformCallLog.h"

namespace {

using namespace TovrelGames::Tracking;

// The packed assets beside this source file (the bench program has no source-dir definition).
std::string AssetsDir()
{
#ifdef MAHJONG_SOURCE_DIR
    return MAHJONG_SOURCE_DIR "/assets";
#else
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string() + "/assets";
#endif
}

void BM_TrackEventFanOut(benchmark::State& state)
{
    const bool errorReportSubscribed = state.range(0) != 0;
    const auto dir = std::filesystem::temp_directory_path() / "mahjong-tracking-bench";
    std::filesystem::create_directories(dir);
    engine::Preferences::Open((dir / "prefs.db").string());
    engine::Resources::SetRoots({AssetsDir()});
    engine::Log::SetEcho(false);
    PlatformCallLog::SetLogging(false);
    TovrelGames::Config::SetServerBaseUrl("");
    engine::Engine::Reset();

    // The start-up hooks as the game runs them (tracker registered, error report subscribed).
    engine::SceneSystem::Register("BenchScene", [] {});
    InstallStartupHooks();
    engine::SceneSystem::LoadScene("BenchScene");
    auto* manager = DataTrackingManager::Instance();
    manager->_appFlyersKey = "AF-BENCH";
    manager->RegisterTracker(std::make_shared<UmengDataTracker>("umeng-bench"));
    manager->RegisterTracker(std::make_shared<FirebaseDataTracker>());
    auto config = std::make_shared<PuzzleConfig>();
    config->openDataTracker = true;
    config->openErrorReport = true;
    TovrelGames::Config::GameConfigHelper::SetGameConfig(config);
    engine::Engine::Step(1.0f / 60.0f);  // the init event goes out
    if (!errorReportSubscribed) ErrorReport::Shutdown();
    // Nothing listens there: each post fails fast on its worker.
    EventReport::GetInstance().Init("http://127.0.0.1:1/event");

    const std::map<std::string, std::string> parameters{{"level", "12"}};
    for (auto _ : state) manager->trackEvent("level_start", parameters);

    engine::ThreadPool::WaitIdle();
    ResetStartupHooks();
    TovrelGames::Config::GameConfigHelper::Reset();
    engine::Engine::Reset();
    engine::Preferences::Close();
    engine::Log::SetEcho(true);
    PlatformCallLog::SetLogging(true);
}

// Fixed iterations keep the queue of pending posts bounded.
// Argument 1: the error report listens to the log, as in the game (every log line then carries a
// stack trace); 0: without that listener.
BENCHMARK(BM_TrackEventFanOut)->Arg(1)->Arg(0)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
