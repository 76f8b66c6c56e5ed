#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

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
#include "rewards/net/NetworkManager.h"
#include "support/EngineRoot.h"
#include "tracking/StartupHooks.h"
#include "tracking/platform/PlatformCallLog.h"
#include "tracking/platform/Reachability.h"
#include "tracking/platform/TrackingPlatform.h"

// The root of every fixture that runs the game: the engine's root (a fresh engine, preferences in
// an empty temporary folder, a seeded generator and a set clock) with fresh game services too. The
// services' globals are reset in one list, here, so a new one is added once.
class FixtureRoot : public EngineRoot {
protected:
    // A test that starts at local time `clock` ("YYYY-MM-DDTHH:MM:SS") with the generator seeded `seed`.
    explicit FixtureRoot(uint64_t seed = 12345, const char* clock = "2026-03-14T10:20:30") : EngineRoot(seed, clock) {}

    void ResetState() override { ResetGlobals(); }

    // Waits for the platform and worker threads, then puts every global of the engine and the game's
    // services back as a fresh start finds them.
    static void ResetGlobals()
    {
        ForegroundWatcher::WaitForPlatformThread();
        ResetEngine();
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
};
