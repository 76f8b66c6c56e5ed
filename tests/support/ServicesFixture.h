#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "ads/DebugAdBehaviour.h"
#include "ads/GameConfigManager.h"
#include "common/MainThreadDispatcher.h"
#include "config/AppConfig.h"
#include "config/ConfigManager.h"
#include "config/GameConfigHelper.h"
#include "config/Lang.h"
#include "config/PuzzleConfig.h"
#include "config/ServerUrl.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/ThreadPool.h"
#include "engine/WallClock.h"
#include "support/FixtureRoot.h"
#include "tracking/StartupHooks.h"
#include "tracking/platform/PlatformCallLog.h"
#include "tracking/platform/Reachability.h"
#include "tracking/platform/TrackingPlatform.h"

namespace services_test {

// A fresh engine, preference file, clock, seed and service state for every test, over the packed
// and generated assets, with the system language English.
class ServicesTest : public FixtureRoot {
protected:
    ServicesTest() : FixtureRoot(7, "2024-03-01T12:00:00") {}

    void SetUp() override
    {
        FixtureRoot::SetUp();
        dir_ = root_;
        engine::Resources::SetRoots({MAHJONG_SOURCE_DIR "/assets", MAHJONG_BIN_DIR "/gen"});
        engine::Application::SetSystemLanguage("English");
    }
    static void ResetAll() { ResetGlobals(); }

    // Steps frames (giving worker threads a moment between them) until `done` or `maxFrames`.
    static bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine::Engine::Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static void StepFrames(int n)
    {
        for (int i = 0; i < n; ++i) engine::Engine::Step(1.0f / 60.0f);
    }
    // How many log lines of the recent log contain `text`.
    static int LogCount(const std::string& text)
    {
        int n = 0;
        for (const auto& line : engine::Log::Recent(1000))
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

}  // namespace services_test
