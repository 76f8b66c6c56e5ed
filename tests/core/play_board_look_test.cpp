/*
 * Plays rounds on the real play screen and checks what the player sees: tile size, panning,
 * dimming, and the hint and mismatch animations. Each test starts a round from a layout, sends
 * taps or pointer events, advances time and reads the resulting transforms and colours. Expected
 * sizes and pan limits come from FitToArea, called with the same layout, so the screen is held to
 * the same arithmetic as the board code.
 */
#include <gtest/gtest.h>

#include "core/BoardPan.h"
#include "core/CardTemplateController.h"
#include "core/PlayFixture.h"
#include "core/board/BoardFit.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "ui/SoundManager.h"

namespace {

using G = board::BoardGeometry;

class PlayBoardLookTest : public PlayFixture {
protected:
    // A one-layer block of tiles side by side, columns and rows in half units (1-based, step 2).
    static board::Layout Block(int firstX, int lastX, int firstY, int lastY)
    {
        // Rows are filled from firstY on, left to right, which makes the tile at the first column
        // and row the first slot.
        board::Layout layout;
        for (int y = firstY; y <= lastY; y += 2)
            for (int x = firstX; x <= lastX; x += 2) {
                layout.x.push_back(x);
                layout.y.push_back(y);
                layout.z.push_back(0);
            }
        return layout;
    }
    // Tile `id`'s drawn width in window pixels.
    float DrawnWidth(int id) const
    {
        // lossyScale includes the scales of the parents, so the board's own scaling is part of the
        // result; PixelsPerUnit then converts world units to pixels.
        engine::GameObject* tile = Tile(id);
        return tile->size().x * tile->lossyScale().x * engine::Canvas::PixelsPerUnit();
    }
};

TEST_F(PlayBoardLookTest, TilesAreDrawnAsLargeAsTheWindowAllowsAndNeverBelowAFinger)
{
    struct Case {
        const char* name;
        board::Layout layout;
        int width, height;  // the window
    };
    const Case cases[] = {
        {.name = "daily board, 540 x 960", .layout = Block(1, 13, 1, 11), .width = 540, .height = 960},
        {.name = "daily board, 1080 x 1920", .layout = Block(1, 13, 1, 11), .width = 1080, .height = 1920},
        {.name = "daily board, 720 x 1600", .layout = Block(1, 13, 1, 11), .width = 720, .height = 1600},
        {.name = "one pair, 540 x 960", .layout = Pair(), .width = 540, .height = 960},
        {.name = "tall board, 540 x 960", .layout = Block(1, 11, 1, 29), .width = 540, .height = 960},
        {.name = "tall board, 1080 x 1920", .layout = Block(1, 11, 1, 29), .width = 1080, .height = 1920},
        // Landscape and short desktop windows.
        {.name = "daily board, 1000 x 700", .layout = Block(1, 13, 1, 11), .width = 1000, .height = 700},
        {.name = "tall board, 1200 x 800", .layout = Block(1, 11, 1, 29), .width = 1200, .height = 800},
    };
    for (const Case& c : cases) {
        // The window size has to be set before the round starts, so that the board is laid out for
        // this window and not for the previous case's.
        engine::Screen::SetSize(c.width, c.height);
        StartRound(c.layout);
        const board::ScreenFit fit = board::FitToArea(c.layout, G::LayerCount);
        const float pixelsPerUnit = canvas_->GetComponent<engine::Canvas>()->ScaleFactor();
        // fit.scale * TileWidth is in canvas units, and the canvas factor turns it into window
        // pixels. Half a pixel of tolerance absorbs float error.
        EXPECT_NEAR(DrawnWidth(0), fit.scale * G::TileWidth * pixelsPerUnit, 0.5f) << c.name;
        EXPECT_GE(DrawnWidth(0), G::FingerTileWidth * pixelsPerUnit - 0.5f) << c.name;
        // A daily-sized board, drawn about 40 px wide in a 540 px window before, now fills the width.
        if (c.layout.x.size() == 42 && c.width == 540) {
            // The 42 is Block(1, 13, 1, 11), 7 columns by 6 rows; the pair and the 90-tile tall
            // board are left out by it.
            EXPECT_GT(DrawnWidth(0), 65) << c.name;
        }
        auto* pan = play_->TableCard()->GetComponent<BoardPan>();
        ASSERT_NE(pan, nullptr);
        // The pan component is present in either case and is switched on only when the fit leaves
        // something to pan.
        EXPECT_EQ(pan->enabled(), fit.panX > 0 || fit.panY > 0) << c.name;
    }
}

TEST_F(PlayBoardLookTest, ABoardLargerThanTheAreaPansWithinItsBoundsAndABoardThatFitsDoesNot)
{
    StartRound(Block(1, 11, 1, 29));
    auto* pan = play_->TableCard()->GetComponent<BoardPan>();
    const board::ScreenFit fit = board::FitToArea(Block(1, 11, 1, 29), G::LayerCount);
    // Six columns by fifteen rows, too tall for the area even at the smallest scale.
    ASSERT_TRUE(pan->enabled());
    const engine::Vec2 start = Tile(0)->position().XY();
    engine::InputSystem::PointerDown(start);
    engine::InputSystem::PointerMove(start + engine::Vec2{0, -0.3f});
    engine::InputSystem::PointerMove(start + engine::Vec2{0, -30});  // far beyond the board's edge
    engine::InputSystem::PointerUp(start + engine::Vec2{0, -30});
    // The drag asks for far more than the board allows, so the offset has to stop at the downward
    // limit, -panY.
    EXPECT_NEAR(pan->Offset().y, -fit.panY, 0.01f);
    EXPECT_FALSE(play_->isSelected) << "a drag is not a tap";

    StartRound(Row4());
    // pan is still the pointer taken in the first round: a new round reuses the table card, so it
    // must switch the component off and reset the offset itself. A leftover offset would shift the
    // new board.
    EXPECT_FALSE(pan->enabled());
    EXPECT_FLOAT_EQ(pan->Offset().y, 0);
    TapTile(0);
    EXPECT_TRUE(play_->isSelected);
}

TEST_F(PlayBoardLookTest, BlockedTilesAreDimmedLightlyAndFreeOnesLit)
{
    StartRound(Stacks());
    for (int id = 0; id < 4; ++id) {
        auto* view = play_->CardView(id);
        // Block is the overlay on a tile. It stays drawn in both states, hence the lower alpha
        // bound for either, but it is a raycast target only while the tile is blocked, where it
        // catches the tap in place of the face.
        const bool free = Model().Card(id).CanClick;
        // Dimmed enough to tell apart, light enough for the face to read in a dark set.
        if (free)
            EXPECT_GT(view->Block->color.r, 0.9f) << id;
        else
            EXPECT_LT(view->Block->color.a, 0.5f) << id;
        EXPECT_GT(view->Block->color.a, 0.1f) << id;
        EXPECT_EQ(view->Block->raycastTarget, !free) << id;
    }
}

TEST_F(PlayBoardLookTest, AHintPulsesUntilTheNextTapAndAMismatchShakesBothTiles)
{
    StartRound(Row4());
    play_->OnHightLightClick();
    ASSERT_TRUE(play_->isAnimHightlight());
    Seconds(8);  // once it went after four seconds
    EXPECT_TRUE(play_->isAnimHightlight());
    EXPECT_TRUE(play_->HightLight1()->activeSelf());
    // A frame at rest would have exactly the board's scale.
    EXPECT_NE(play_->HightLight1()->localScale().x, play_->boardScale()) << "it pulses";
    play_->OnBgClick();
    EXPECT_FALSE(play_->isAnimHightlight());
    EXPECT_FALSE(play_->HightLight1()->activeSelf());

    // Two different faces.
    int a = 0, b = 1;
    // Keeps the last tile whose face differs from that of tile 0, as the deal decides which one
    // that is.
    for (int id = 1; id < 4; ++id)
        if (Model().Card(id).CardIndex != Model().Card(0).CardIndex) b = id;
    // Taken before the taps, since both tiles are moving a few frames later.
    const engine::Vec3 restA = Tile(a)->localPosition(), restB = Tile(b)->localPosition();
    TapTile(a);
    TapTile(b);
    Step(4);
    EXPECT_NE(Tile(a)->localPosition().x, restA.x);
    EXPECT_NE(Tile(b)->localPosition().x, restB.x);
    Seconds(0.5f);
    // The shake must end at the exact rest position; any remainder would add up over repeated
    // mismatches.
    EXPECT_FLOAT_EQ(Tile(a)->localPosition().x, restA.x);
    EXPECT_FLOAT_EQ(Tile(b)->localPosition().x, restB.x);
    // A mismatch does not clear the selection.
    EXPECT_TRUE(play_->isSelected);
}

}  // namespace
