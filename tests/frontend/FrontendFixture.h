/*
 * Brings the engine's process-wide state to a known start before a test and resets it afterwards.
 * The preference store is a file inside a folder of its own, so SetUp creates the folder before
 * opening the store, and TearDown closes the store before deleting the folder.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"

// A fresh engine per test: packed and generated assets, an empty preference store in a temporary
// folder, the reference screen size and a set clock.
class FrontendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(std::getenv("FE_ECHO") != nullptr);
        engine::Resources::SetRoots({MAHJONG_SOURCE_DIR "/assets", MAHJONG_BIN_DIR "/gen"});
        // The process id keeps test processes running side by side apart, and the test name does
        // the same for tests within one process.
        dir_ = std::filesystem::temp_directory_path() /
               ("mahjong-frontend-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Preferences::Open((dir_ / "prefs.db").string());
        engine::Preferences::DeleteAll();
        engine::Screen::SetSize(1080, 1920);
        engine::DateTime t;
        engine::DateTime::Parse("2024-05-01T12:00:00", t, engine::DateTime::Kind::Local);
        engine::WallClock::SetLocal(t);
    }
    void TearDown() override
    {
        engine::Engine::Reset();
        engine::Preferences::Close();
        engine::Screen::SetSize(1080, 1920);
        // With an error code the removal reports failure instead of throwing, so a leftover folder
        // cannot fail a test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
};
