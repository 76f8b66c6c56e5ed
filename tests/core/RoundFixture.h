#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "core/PuzzleMatchManager.h"
#include "core/SceneManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

// The game object and the level-selection state the round's panels read, without the rest of
// the main scene (their start-up steps are not run: the game object stays disabled).
class RoundFixture : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        game_ = engine::GameObject::Create("SceneManager")->AddComponent<SceneManager>();
        game_->SetEnabled(false);  // its start-up would load the layouts and hide the play screen
        match_ = engine::GameObject::Create("PuzzleMatchManager")->AddComponent<PuzzleMatchManager>();
        for (int level = 1; level <= 3; ++level) game_->AllMapData.emplace_back(level, 1, 0, 0);
        logId_ = engine::Log::Subscribe(
            [this](const std::string& line, const std::string&, engine::LogType) { logged_.push_back(line); });
    }
    void TearDown() override
    {
        engine::Log::Unsubscribe(logId_);
        EngineFixture::TearDown();
    }

    // Whether a log line of this test contains `text`.
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : logged_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    SceneManager* game_ = nullptr;
    PuzzleMatchManager* match_ = nullptr;
    std::vector<std::string> logged_;
    int logId_ = 0;
};
