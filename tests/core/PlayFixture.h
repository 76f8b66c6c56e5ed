#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "core/CardTemplateController.h"
#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/SceneManager.h"
#include "core/board/Layout.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LabelPress.h"
#include "scene/RoundBuilders.h"
#include "scene/SceneKit.h"
#include "ui/BaseScene.h"

// A built play screen over a tiny layout injected as campaign level 1, with the game state, the
// pop-up host and the round's pop-ups, started the way a level is started.
class PlayFixture : public EngineFixture {
protected:
    // Four free tiles in one row, far enough apart that none closes another's sides.
    static board::Layout Row4() { return {.x = {1, 5, 9, 13}, .y = {1, 1, 1, 1}, .z = {0, 0, 0, 0}}; }
    // Two stacks of two: the top tiles are free, the bottom ones covered.
    static board::Layout Stacks() { return {.x = {1, 5, 1, 5}, .y = {1, 1, 1, 1}, .z = {0, 0, 1, 1}}; }
    // One free pair.
    static board::Layout Pair() { return {.x = {1, 5}, .y = {1, 1}, .z = {0, 0}}; }

    void SetUp() override
    {
        EngineFixture::SetUp();
        canvas_ = scene::kit::Canvas("MainCanvas");
        game_ = engine::GameObject::Create("SceneManager")->AddComponent<SceneManager>();
        auto* manager = engine::GameObject::Create("PuzzleMatchManager")->AddComponent<PuzzleMatchManager>();
        host_ = engine::GameObject::Create("BaseScene")->AddComponentWith<BaseScene>([&](BaseScene& s) {
            s.canvas = canvas_;
        });
        manager->BaseScene = host_;
        scene::RegisterRoundPopups();
        screen_ = scene::BuildPlayScreen(canvas_);
        play_ = screen_->GetComponent<PlayGameController>();
        game_->PlayGameController = play_;
        Step();  // start-up of the game state
    }

    // Makes `layout` the only campaign level and starts it on a shown play screen.
    void StartRound(const board::Layout& layout)
    {
        game_->X_Pos = {layout.x};
        game_->Y_Pos = {layout.y};
        game_->Z_Pos = {layout.z};
        game_->m_GameMode = SceneManager::GameMode::Arcade;
        game_->CurrentMapData = MapData(1, 1, 0, 0);
        play_->InitTable();
        play_->ShowPlayGame();
        // The opening's own automatic shuffle (a dealt board without a free pair) settles.
        Seconds(1.5f);
    }

    static void Step(int frames = 1) { engine::Engine::StepFrames(frames); }
    static void Seconds(float seconds) { engine::Engine::StepFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    const board::Board& Model() const { return play_->Board(); }
    engine::GameObject* Tile(int id) const { return play_->AllCard.at(id); }

    // Taps the centre of tile `id` through the raycast, as a finger would.
    void TapTile(int id) { engine::InputSystem::Tap(Tile(id)->position().XY()); }
    // Presses the button with `label` as the driver does; fails the test when none can be pressed.
    void Press(const std::string& label)
    {
        auto target = engine::LabelPress::Find(label);
        ASSERT_NE(target.button, nullptr) << label << ": " << target.error;
        engine::InputSystem::Tap(target.world);
    }

    // Two free tiles with the same face, in free-list order; fails when there is none.
    std::pair<int, int> FreePair() const
    {
        const auto& free = Model().ListCardCanClick();
        for (size_t i = 0; i < free.size(); ++i)
            for (size_t j = i + 1; j < free.size(); ++j)
                if (Model().Card(free[i]).CardIndex == Model().Card(free[j]).CardIndex) return {free[i], free[j]};
        ADD_FAILURE() << "no free pair";
        return {-1, -1};
    }
    // The faces of the tiles on the board, sorted.
    std::vector<int> FacesOnBoard() const
    {
        std::vector<int> faces;
        for (const auto& layer : Model().CardPerLayer())
            for (int id : layer) faces.push_back(Model().Card(id).CardIndex);
        std::sort(faces.begin(), faces.end());
        return faces;
    }

    engine::GameObject* canvas_ = nullptr;
    engine::GameObject* screen_ = nullptr;
    SceneManager* game_ = nullptr;
    BaseScene* host_ = nullptr;
    PlayGameController* play_ = nullptr;
};
