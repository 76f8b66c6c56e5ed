/*
 * Wires a scene manager, a match manager, a canvas and a play screen together by hand, lets the
 * engine run one frame, then starts the largest board among at most the first 60 layouts. After 90
 * more frames it compares the computed extent of that board with the BoardGeometry limits and
 * saves the draw list as a PNG. The picture is for a person to look at: the test checks that it
 * could be written, not what it shows.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/SceneManager.h"
#include "core/board/BoardFit.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "scene/RoundBuilders.h"
#include "scene/SceneKit.h"
#include "support/FrontendFixture.h"
#include "ui/BaseScene.h"

namespace {

// The play screen drawn offscreen with the biggest shipped board of the first levels: the picture
// goes to <build>/shots, and the board must stay between the top bar and the bottom controls.
class PlayScreenShot : public FrontendTest {};

TEST_F(PlayScreenShot, BiggestEarlyBoardFitsBetweenTheBars)
{
    engine::Screen::SetSize(540, 960);
    engine::GameObject* canvas = scene::kit::Canvas("MainCanvas");
    scene::kit::Picture("Background", canvas, "Backgrounds/0", {0, 0}, {1080, 1920});
    auto* game = engine::GameObject::Create("SceneManager")->AddComponent<SceneManager>();
    auto* manager = engine::GameObject::Create("PuzzleMatchManager")->AddComponent<PuzzleMatchManager>();
    manager->BaseScene =
        engine::GameObject::Create("BaseScene")->AddComponentWith<BaseScene>([&](BaseScene& s) { s.canvas = canvas; });
    engine::GameObject* screen = scene::BuildPlayScreen(canvas);
    auto* play = screen->GetComponent<PlayGameController>();
    game->PlayGameController = play;
    engine::Engine::StepFrames(1);
    ASSERT_FALSE(game->X_Pos.empty()) << "no layouts loaded";
    // The strict comparison keeps the first of several equally large boards. Starting at index 0
    // is valid because the assertion above has ruled out an empty table.
    size_t levels = std::min<size_t>(game->X_Pos.size(), 60), biggest = 0;
    for (size_t i = 0; i < levels; ++i)
        if (game->X_Pos[i].size() > game->X_Pos[biggest].size()) biggest = i;
    // Indexes start at 0 and levels at 1, so index 11 is played as level 12. The map data,
    // LastLevel and the CampaignLayout lookup below must agree on that number, or the extent
    // measured would belong to a different board than the one drawn.
    game->CurrentMapData = MapData(static_cast<int>(biggest) + 1, 1, 0, 0);
    game->LastLevel = static_cast<int>(biggest) + 1;
    play->InitTable();
    play->ShowPlayGame();
    engine::Engine::StepFrames(90);

    auto layout = game->CampaignLayout(static_cast<int>(biggest) + 1);
    ASSERT_TRUE(layout);
    board::Extent extent = board::ComputeExtent(*layout, board::ComputeFit(*layout, board::BoardGeometry::LayerCount));
    // The vertical axis points up: the top edge may not exceed AreaTop, while the bottom edge may
    // not fall under AreaBottom.
    EXPECT_LE(extent.top, board::BoardGeometry::AreaTop);
    EXPECT_GE(extent.bottom, board::BoardGeometry::AreaBottom);
    EXPECT_GE(extent.left, board::BoardGeometry::AreaLeft);
    EXPECT_LE(extent.right, board::BoardGeometry::AreaRight);

    engine::sdl::OffscreenRenderer renderer;
    std::filesystem::create_directories(MAHJONG_BIN_DIR "/shots");
    std::string error;
    EXPECT_TRUE(renderer.Screenshot(engine::Engine::BuildDrawList(), MAHJONG_BIN_DIR "/shots/play-screen.png", error))
        << error;
}

}  // namespace
