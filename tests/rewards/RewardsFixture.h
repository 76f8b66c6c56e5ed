#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ads/DebugAdBehaviour.h"
#include "ads/GameConfigManager.h"
#include "common/EngineFixture.h"
#include "config/ConfigManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ThreadPool.h"
#include "rewards/FakeRedServer.h"
#include "rewards/net/NetworkManager.h"
#include "support/SystemLanguage.h"
#include "ui/PuzzleADManager.h"

// A fresh engine and transport for every test, and a fake red-packet server.
class RewardsTest : public EngineFixture {
protected:
    // The texts checked here are the Chinese ones, as a Chinese system shows them.
    testsupport::SystemLanguage chinese_ = testsupport::SystemLanguage::Chinese();
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine::Resources::SetRoots({MAHJONG_SOURCE_DIR "/assets", MAHJONG_BIN_DIR "/gen"});
        server_ = std::make_unique<rewards_test::FakeRedServer>();
    }
    void TearDown() override
    {
        server_->Stop();
        EngineFixture::TearDown();
    }

    // Steps frames, giving the workers a moment between them, until `done` (or about 10 s).
    static bool StepUntil(const std::function<bool()>& done, int maxFrames = 5000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine::Engine::Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    static void StepFrames(int n)
    {
        for (int i = 0; i < n; ++i) engine::Engine::Step(1.0f / 60.0f);
    }
    // Waits for the workers, then runs two frames: every reply sent so far has been taken in.
    static void Settle()
    {
        engine::ThreadPool::WaitIdle();
        StepFrames(2);
    }
    static int LogCount(const std::string& text)
    {
        int n = 0;
        for (const auto& line : engine::Log::Recent(2000))
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<rewards_test::FakeRedServer> server_;
};
