#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "ads/DebugAdBehaviour.h"
#include "ads/GameConfigManager.h"
#include "common/AndroidBridge.h"
#include "common/ForegroundWatcher.h"
#include "common/MainThreadDispatcher.h"
#include "common/SingletonQuitFlags.h"
#include "common/TovrelMainThreadDispatcher.h"
#include "config/AppConfig.h"
#include "config/ConfigManager.h"
#include "config/GameConfigHelper.h"
#include "config/Lang.h"
#include "config/PuzzleConfig.h"
#include "config/ServerUrl.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/ThreadPool.h"
#include "engine/WallClock.h"
#include "rewards/net/NetworkManager.h"
#include "tracking/StartupHooks.h"
#include "tracking/platform/PlatformCallLog.h"
#include "tracking/platform/Reachability.h"
#include "tracking/platform/TrackingPlatform.h"

// The root of every fixture that runs the engine: each test starts from a fresh engine and fresh
// game services, preferences in an empty temporary folder, a seeded generator and a set clock, and
// leaves the same behind. The globals are reset in one list, here, so a new one is added once.
class FixtureRoot : public ::testing::Test {
protected:
    // A test that starts at local time `clock` ("YYYY-MM-DDTHH:MM:SS") with the generator seeded `seed`.
    explicit FixtureRoot(uint64_t seed = 12345, const char* clock = "2026-03-14T10:20:30") : seed_(seed), clock_(clock)
    {
    }

    void SetUp() override
    {
        ResetGlobals();
        std::string pattern = (std::filesystem::temp_directory_path() / "mahjong-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        ASSERT_TRUE(engine::Preferences::Open((root_ / "prefs.db").string()));
        engine::Random::Seed(seed_);
        engine::DateTime now;
        ASSERT_TRUE(engine::DateTime::Parse(clock_, now));
        engine::WallClock::SetLocal(now);
    }

    void TearDown() override
    {
        ResetGlobals();
        engine::Preferences::Close();
        engine::WallClock::UseSystemClock();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Waits for the platform and worker threads, then puts every global of the engine and the game's
    // services back as a fresh start finds them.
    static void ResetGlobals()
    {
        ForegroundWatcher::WaitForPlatformThread();
        engine::ThreadPool::WaitIdle();
        engine::Engine::Reset();
        tovrel::SingletonQuitFlags::ClearAll();
        TovrelGames::Thread::MainThreadDispatcher::ClearQueue();
        tovrel::MainThreadDispatcher::ClearQueue();
        AndroidBridge::ClearCalls();
        AndroidBridge::ClearResults();
        TovrelGames::Config::ConfigManager<PuzzleConfig>::ResetForTests();
        TovrelGames::Config::GameConfigHelper::Reset();
        TovrelGames::Config::SetServerBaseUrl("");
        TovrelGames::BuildTools::Config::AppConfig::Reload();
        TovrelGames::i18n::Lang::Reload();
        TovrelGames::Tracking::ResetStartupHooks();
        TovrelGames::Tracking::PlatformCallLog::Clear();
        TovrelGames::Tracking::TrackingPlatform::UseDesktopClients();
        TovrelGames::Tracking::Reachability::Override(std::nullopt);
        TovrelGames::ad::DebugAdBehaviour::Reset();
        GameConfigManager::isOpenRedEnvelope = GameConfigManager::isOpenRob = false;
        tovrel::NetworkManager::ResetForTests();
    }

    // The test's own temporary folder; the preferences live in it.
    std::filesystem::path root_;

private:
    uint64_t seed_;
    const char* clock_;
};
