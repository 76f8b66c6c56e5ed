#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/ThreadPool.h"
#include "engine/WallClock.h"

// The root of every fixture that runs the engine: each test starts from a fresh engine,
// preferences in an empty temporary folder, a seeded generator and a set clock, and leaves the
// same behind. The engine's globals are reset in one list, here; the game's services add theirs
// in FixtureRoot, which is built on this one.
class EngineRoot : public ::testing::Test {
protected:
    // A test that starts at local time `clock` ("YYYY-MM-DDTHH:MM:SS") with the generator seeded `seed`.
    explicit EngineRoot(uint64_t seed = 12345, const char* clock = "2026-03-14T10:20:30") : seed_(seed), clock_(clock)
    {
    }

    void SetUp() override
    {
        ResetState();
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
        ResetState();
        engine::Preferences::Close();
        engine::WallClock::UseSystemClock();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Puts every global back as a fresh start finds them; a root above the engine adds its own.
    virtual void ResetState() { ResetEngine(); }

    // Waits for the worker threads, then puts the engine back as a fresh start finds it.
    static void ResetEngine()
    {
        engine::ThreadPool::WaitIdle();
        engine::Engine::Reset();
    }

    // The test's own temporary folder; the preferences live in it.
    std::filesystem::path root_;

private:
    uint64_t seed_;
    const char* clock_;
};
