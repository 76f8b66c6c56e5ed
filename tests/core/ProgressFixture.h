#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "core/Config.h"
#include "core/SceneManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"

// EngineFixture plus an empty assets folder of the test's own as the only resource root, and the
// scene's game-state objects on demand.
class ProgressTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        savedRoots_ = engine::Resources::Roots();
        assets_ = dir_ + "/assets";
        std::filesystem::create_directories(assets_);
        engine::Resources::SetRoots({assets_});
        engine::Log::SetEcho(false);
    }

    void TearDown() override
    {
        engine::Log::SetEcho(true);
        engine::Resources::SetRoots(savedRoots_);
        EngineFixture::TearDown();
    }

    // Config with `maxLevel` campaign levels, as the scene sets it.
    Config* MakeConfig(int maxLevel)
    {
        return engine::GameObject::Create("Config")->AddComponentWith<Config>(
            [&](Config& config) { config.MaxLevel = maxLevel; });
    }

    // SceneManager after its creation hook only (start-up step 1).
    SceneManager* MakeSceneManager()
    {
        return engine::GameObject::Create("SceneManager")->AddComponent<SceneManager>();
    }

    // SceneManager after both start-up steps.
    SceneManager* StartSceneManager()
    {
        SceneManager* manager = MakeSceneManager();
        engine::Engine::Step(1.0f / 60);
        return manager;
    }

    // Writes a text resource at `path` (relative to the assets folder, with its extension).
    void WriteAsset(const std::string& path, const std::string& text)
    {
        std::filesystem::path file = std::filesystem::path(assets_) / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // The three layout texts of level `number` in `folder`.
    void WriteLayout(const std::string& folder, const std::string& prefix, int number, const std::string& x,
                     const std::string& y, const std::string& z)
    {
        std::string stem = folder + "/" + prefix + "_" + std::to_string(number) + "_position_";
        WriteAsset(stem + "x.txt", x);
        WriteAsset(stem + "y.txt", y);
        WriteAsset(stem + "z.txt", z);
    }

    std::string assets_;

private:
    std::vector<std::string> savedRoots_;
};
