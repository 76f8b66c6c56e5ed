#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "core/Config.h"
#include "core/LoadingController.h"
#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/SceneManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LabelPress.h"
#include "progression/LevelController.h"
#include "progression/MapStageController.h"
#include "progression/MapTemplateController.h"
#include "progression/TemplateLevelController.h"
#include "scene/CampaignBuilders.h"
#include "scene/RoundBuilders.h"
#include "scene/SceneKit.h"
#include "ui/BaseScene.h"

// The stage screen and the level pages built on a main canvas beside the play and loading
// screens, over the game state of a fresh install of 600 levels in worlds of 60.
class StageFixture : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        canvas_ = scene::kit::Canvas("MainCanvas");
        config_ = engine::GameObject::Create("Config")->AddComponentWith<Config>([](Config& c) {
            c.MaxLevel = 600;
            c.LevelPerMap = 60;
            c.MapName = {"Bamboo Grove", "Jade Hills"};
        });
        auto* match = engine::GameObject::Create("PuzzleMatchManager")->AddComponent<PuzzleMatchManager>();
        match->BaseScene = engine::GameObject::Create("BaseScene")->AddComponentWith<BaseScene>([&](BaseScene& s) {
            s.canvas = canvas_;
        });
        play_ = scene::BuildPlayScreen(canvas_)->GetComponent<PlayGameController>();
        loading_ = scene::BuildLoadingScreen(canvas_)->GetComponent<LoadingController>();
        stage_ = scene::BuildStageScreen(canvas_);
        pages_ = scene::BuildLevelPages(canvas_);
        game_ = engine::GameObject::Create("SceneManager")->AddComponentWith<SceneManager>([&](SceneManager& s) {
            s.LoadingController = loading_;
            s.PlayGameController = play_;
        });
        Step();  // start-up: the fresh progress, the layouts, the pages' cells
    }

    // Clears levels first..last (1-based) in `seconds` each and unlocks the level after them.
    void Clear(int first, int last, int seconds = 90)
    {
        for (int level = first; level <= last; ++level) {
            MapData& record = game_->AllMapData.at(size_t(level - 1));
            record.Score = seconds;
            record.Star = 1;
            record.IsLock = false;
        }
        if (last < int(game_->AllMapData.size())) game_->AllMapData[size_t(last)].IsLock = false;
    }

    static void Step(int frames = 1) { engine::Engine::StepFrames(frames); }
    static void Seconds(float seconds) { engine::Engine::StepFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    // Presses the `index`-th button with `label` through the raycast; fails when none can be pressed.
    static void Press(const std::string& label, int index = 0)
    {
        auto target = engine::LabelPress::Find(label, index);
        ASSERT_NE(target.button, nullptr) << label << ": " << target.error;
        engine::InputSystem::Tap(target.world);
    }

    // The cell of container `pool` at place `i`.
    TemplateLevelController* Cell(int pool, int i) const
    {
        return pages_->PoolListController.at(size_t(pool)).at(size_t(i));
    }
    bool ContainerVisible(int pool) const { return pages_->CanvasPage.at(size_t(pool))->alpha > 0; }

    engine::GameObject* canvas_ = nullptr;
    Config* config_ = nullptr;
    SceneManager* game_ = nullptr;
    PlayGameController* play_ = nullptr;
    LoadingController* loading_ = nullptr;
    MapStageController* stage_ = nullptr;
    LevelController* pages_ = nullptr;
};
