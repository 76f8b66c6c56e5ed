#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/DebugAdBehaviour.h"
#include "common/EngineFixture.h"
#include "config/AdConfig.h"
#include "config/ConfigManager.h"
#include "config/PuzzleConfig.h"
#include "core/LoadingController.h"
#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/SceneManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LabelPress.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "progression/LevelButton.h"
#include "progression/StartGamePopup.h"
#include "scene/CampaignBuilders.h"
#include "scene/RoundBuilders.h"
#include "scene/SceneKit.h"
#include "support/SystemLanguage.h"
#include "ui/BaseScene.h"

// The main scene's game state, pop-up host, play and loading screens and the campaign pop-ups,
// with a row of level buttons 1..4 and tiny layouts for the first levels, so a level can be
// tapped, opened and started the way a player does it.
class StartFixture : public EngineFixture {
protected:
    // The texts checked here are the Chinese ones, as a Chinese system shows them.
    testsupport::SystemLanguage chinese_ = testsupport::SystemLanguage::Chinese();
    static constexpr int kLayouts = 5;

    void SetUp() override
    {
        EngineFixture::SetUp();
        engine::Log::SetEcho(false);
        savedRoots_ = engine::Resources::Roots();
        engine::Resources::SetRoots({MAHJONG_SOURCE_DIR "/assets", MAHJONG_BIN_DIR "/gen"});
        logId_ = engine::Log::Subscribe(
            [this](const std::string& line, const std::string&, engine::LogType) { logged_.push_back(line); });
        canvas_ = scene::kit::Canvas("MainCanvas");
        game_ = engine::GameObject::Create("SceneManager")->AddComponent<SceneManager>();
        match_ = engine::GameObject::Create("PuzzleMatchManager")->AddComponent<PuzzleMatchManager>();
        host_ = engine::GameObject::Create("BaseScene")->AddComponentWith<BaseScene>([&](BaseScene& s) {
            s.canvas = canvas_;
        });
        match_->BaseScene = host_;
        scene::RegisterRoundPopups();
        scene::RegisterCampaignPopups();
        play_ = scene::BuildPlayScreen(canvas_)->GetComponent<PlayGameController>();
        scene::BuildLoadingScreen(canvas_);
        game_->PlayGameController = play_;
        game_->LoadingController = LoadingController::instance;
        GameObject* row = scene::kit::Node("Buttons", canvas_, {0, 0}, {1000, 300});
        for (int level = 1; level <= 4; ++level) {
            LevelButton* button = scene::BuildLevelButton(row, {-360.0f + 240 * (level - 1), 0});
            button->numLevel = level;
            buttons_.push_back(button);
        }
        Step();  // start-up of the game state and the buttons
        // Small real layouts: one free pair each.
        game_->X_Pos.assign(kLayouts, {1, 5});
        game_->Y_Pos.assign(kLayouts, {1, 1});
        game_->Z_Pos.assign(kLayouts, {0, 0});
    }

    void TearDown() override
    {
        TovrelGames::ad::DebugAdBehaviour::Reset();
        engine::Log::Unsubscribe(logId_);
        engine::Log::SetEcho(true);
        EngineFixture::TearDown();
        engine::Resources::SetRoots(savedRoots_);
        TovrelGames::Config::ConfigManager<PuzzleConfig>::ResetForTests();
    }

    using GameObject = engine::GameObject;

    static void Step(int frames = 1) { engine::Engine::StepFrames(frames); }

    // Presses the button with `label` as the driver does; fails the test when none can be pressed.
    static void Press(const std::string& label)
    {
        auto target = engine::LabelPress::Find(label);
        ASSERT_NE(target.button, nullptr) << label << ": " << target.error;
        engine::InputSystem::Tap(target.world);
    }

    // Taps level button `level` (1..4) where it is drawn.
    void TapButton(int level)
    {
        GameObject* face = buttons_.at(size_t(level - 1))->buttonImage->gameObject();
        engine::Rect r = face->LocalRect();
        engine::InputSystem::Tap(face->LocalToWorld().Apply({r.x + r.w / 2, r.y + r.h / 2}));
    }

    // The open pop-up of `path`, or null.
    template <class T>
    T* Open(const std::string& path) const
    {
        for (auto& weak : host_->currentPopups)
            if (auto popup = weak.lock(); popup && popup->name() == path && !popup->IsDestroyed())
                return popup->GetComponent<T>();
        return nullptr;
    }

    // Opens displayed level `level`'s start pop-up the way its button does, and waits until it is up.
    StartGamePopup* OpenStart(int level, bool isFaker)
    {
        host_->OpenPopup(StartGamePopup::Path,
                         [=](Popup* p) { static_cast<StartGamePopup*>(p)->LoadLevelData(level, isFaker); });
        Step(2);
        return Open<StartGamePopup>(StartGamePopup::Path);
    }

    bool Logged(const std::string& text) const
    {
        for (const std::string& line : logged_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Whether one log line of this test contains both texts.
    bool LoggedBoth(const std::string& first, const std::string& second) const
    {
        for (const std::string& line : logged_)
            if (line.find(first) != std::string::npos && line.find(second) != std::string::npos) return true;
        return false;
    }

    GameObject* canvas_ = nullptr;
    SceneManager* game_ = nullptr;
    PuzzleMatchManager* match_ = nullptr;
    BaseScene* host_ = nullptr;
    PlayGameController* play_ = nullptr;
    std::vector<LevelButton*> buttons_;
    std::vector<std::string> logged_;
    int logId_ = 0;
    std::vector<std::string> savedRoots_;
};
