/*
 * Gives each engine test the same known starting state and removes its traces afterwards; a
 * derived fixture that overrides SetUp or TearDown has to call the base version.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/AndroidBridge.h"
#include "common/ForegroundWatcher.h"
#include "common/MainThreadDispatcher.h"
#include "common/SingletonQuitFlags.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/WallClock.h"

// A fresh engine, preferences in a temporary folder, a seeded generator, a set clock and empty
// dispatcher queues for every test.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Engine::Reset();
        tovrel::SingletonQuitFlags::ClearAll();
        TovrelGames::Thread::MainThreadDispatcher::ClearQueue();
        tovrel::MainThreadDispatcher::ClearQueue();
        AndroidBridge::ClearCalls();
        AndroidBridge::ClearResults();
        // A writable array, because mkdtemp replaces the X characters in place to make a unique
        // folder name.
        char pattern[] = "/tmp/mahjong-test-XXXXXX";
        dir_ = mkdtemp(pattern);
        ASSERT_TRUE(engine::Preferences::Open(dir_ + "/prefs.db"));
        // Fixed seed and clock make random draws and time-dependent results repeatable from run to
        // run.
        engine::Random::Seed(12345);
        engine::DateTime now;
        engine::DateTime::Parse("2026-03-14T10:20:30", now);
        engine::WallClock::SetLocal(now);
    }

    void TearDown() override
    {
        // Comes first because a notification still running on the platform thread could queue work
        // after the queues below were cleared.
        ForegroundWatcher::WaitForPlatformThread();
        engine::Engine::Reset();
        tovrel::SingletonQuitFlags::ClearAll();
        TovrelGames::Thread::MainThreadDispatcher::ClearQueue();
        tovrel::MainThreadDispatcher::ClearQueue();
        // Closes the database before its folder is deleted.
        engine::Preferences::Close();
        engine::WallClock::UseSystemClock();
        // With an error code, remove_all reports a failure without throwing, so cleanup cannot
        // abort the test run.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string dir_;
};
