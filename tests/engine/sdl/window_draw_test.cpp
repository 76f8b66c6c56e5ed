// The desktop window's two ways of drawing: the choice between them, and that the software
// window (redrawing only what changed, straight into the window's pixels) shows the same picture
// as a whole frame drawn the way the GPU path draws it. Runs on SDL's dummy video driver.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/sdl/DrawListPainter.h"
#include "engine/sdl/DrawPath.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/FrameDamage.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/TextureCache.h"
#include "engine/sdl/WindowRenderer.h"
#include "support/EngineFrontendFixture.h"

using namespace engine;
using engine::sdl::DrawPath;
using engine::sdl::DrawPathChoice;
using engine::sdl::FrameDamage;
using engine::sdl::PixelRect;

namespace {

// Each row feeds Choose a driver name, a GPU flag and a callback that records being called. The
// table checks the chosen path and also whether the probe ran. Among these rows the probe runs
// just where the driver name is empty and a GPU is present; a named driver or a missing GPU
// settles the answer without it.
TEST(DrawPathChoice, SoftwareGlOrNoGpuDrawsWithoutGl)
{
    struct Case {
        const char* renderDriver;
        bool gpu;
        const char* glRenderer;  // what the probe answers
        DrawPath expected;
        bool probed;
    };
    const Case cases[] = {
        {"", false, "NVIDIA GeForce RTX 3060/PCIe/SSE2", DrawPath::Software, false},  // no device: GL never touched
        {"", true, "llvmpipe (LLVM 15.0.6, 256 bits)", DrawPath::Software, true},
        {"", true, "softpipe", DrawPath::Software, true},
        {"", true, "Mesa X11 SWRAST", DrawPath::Software, true},
        {"", true, "Software Rasterizer", DrawPath::Software, true},
        {"", true, "", DrawPath::Software, true},  // no context could be made
        {"", true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", DrawPath::Gpu, true},
        {"", true, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", DrawPath::Gpu, true},
        {"software", true, "AMD Radeon RX 6600", DrawPath::Software, false},  // the player's choice wins
        {"opengl", false, "", DrawPath::Gpu, false},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a probe made for one row can't count for the next.
        bool probed = false;
        DrawPath got = DrawPathChoice::Choose(c.renderDriver, c.gpu, [&] {
            probed = true;
            return std::string(c.glRenderer);
        });
        EXPECT_EQ(got, c.expected) << c.renderDriver << " / " << c.gpu << " / " << c.glRenderer;
        EXPECT_EQ(probed, c.probed) << c.glRenderer;
    }
}

// Bounds of item i of the frame before: 10 x 10 squares in a row, 20 px apart.
PixelRect Square(int slot)
{
    // The four numbers are left, top, right and bottom, not a width and height: slot 1 is {20, 0,
    // 30, 10}. Slots 0 to 9 lie on the 200 px wide test screen, while slot 12 starts at 240 and is
    // wholly outside it.
    return {slot * 20, 0, slot * 20 + 10, 10};
}

// The numbers in before and after stand for item contents: an equal number means an unchanged
// item, even when its index has shifted. Expected rectangles are compared as a vector, so their
// order counts as well as their values.
TEST(FrameDamage, RedrawsWhereItemsChangedAppearedOrWentAway)
{
    const PixelRect screen{0, 0, 200, 100};
    struct Case {
        const char* what;
        std::vector<uint64_t> before, after;
        std::vector<PixelRect> boundsAfter;
        std::vector<PixelRect> expected;
    };
    // In the merged case the old place is {20, 0, 30, 10} and the new one {25, 0, 35, 10}. They
    // overlap, so one rectangle around both, {20, 0, 35, 10}, is expected instead of two.
    const Case cases[] = {
        {"nothing changed", {1, 2, 3}, {1, 2, 3}, {Square(0), Square(1), Square(2)}, {}},
        {"one item changed in place", {1, 2, 3}, {1, 9, 3}, {Square(0), Square(1), Square(2)}, {Square(1)}},
        {"one item moved: old and new places",
         {1, 2, 3},
         {1, 9, 3},
         {Square(0), Square(4), Square(2)},
         {Square(1), Square(4)}},
        {"moved a little: one merged rectangle",
         {1, 2, 3},
         {1, 9, 3},
         {Square(0), {25, 0, 35, 10}, Square(2)},
         {{20, 0, 35, 10}}},
        {"inserted in the middle", {1, 2, 3}, {1, 7, 2, 3}, {Square(0), Square(5), Square(1), Square(2)}, {Square(5)}},
        {"removed from the middle", {1, 2, 3}, {1, 3}, {Square(0), Square(2)}, {Square(1)}},
        {"appended last", {1, 2}, {1, 2, 3}, {Square(0), Square(1), Square(6)}, {Square(6)}},
        {"moved off screen: only the part on it", {1, 2}, {1, 8}, {Square(0), Square(12)}, {Square(1)}},
        // An item that changes in every frame (a pulse) ahead of one that comes or goes: the
        // unchanged items between them are not drawn again.
        {"changed first, removed later",
         {1, 2, 3, 4, 5},
         {9, 2, 3, 5},
         {Square(0), Square(1), Square(2), Square(4)},
         {Square(0), Square(3)}},
        {"changed first, inserted later",
         {1, 2, 3},
         {9, 2, 7, 3},
         {Square(0), Square(1), Square(5), Square(2)},
         {Square(0), Square(5)}},
        {"changed first and last, two removed between",
         {1, 2, 3, 4, 5, 6},
         {9, 2, 5, 8},
         {Square(0), Square(1), Square(4), Square(7)},
         {Square(0), Square(2), Square(3), Square(5), Square(7)}},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, because Next compares with the list and bounds it stored
        // on the call before.
        FrameDamage damage;
        // This call stores where the old items were, item i at Square(i). The second call needs
        // those places to redraw what an item uncovers when it moves or goes away.
        std::vector<PixelRect> first = damage.Next(
            c.before, [](size_t i) { return Square(int(i)); }, screen);
        EXPECT_EQ(first, std::vector<PixelRect>{screen}) << c.what << ": the first frame is drawn whole";
        // Collects the indices whose bounds were asked for, to show that a frame without changes
        // measures nothing.
        std::vector<size_t> asked;
        std::vector<PixelRect> got = damage.Next(
            c.after,
            [&](size_t i) {
                asked.push_back(i);
                return c.boundsAfter[i];
            },
            screen);
        EXPECT_EQ(got, c.expected) << c.what;
        if (c.expected.empty()) {
            EXPECT_TRUE(asked.empty()) << "unchanged items are not measured again";
        }
        // The stored bounds must cover the whole new list, including items that were not measured
        // again, or the next comparison would start from wrong places. They are not cut to the
        // screen: the item moved to Square(12) keeps that rectangle although nothing is redrawn
        // for it there.
        EXPECT_EQ(damage.bounds(), c.boundsAfter) << c.what;
    }
}

TEST(FrameDamage, ScreenChangeResetAndManyChangesRedrawWhole)
{
    FrameDamage damage;
    std::vector<uint64_t> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Item i is a 5 x 5 square at (20i, 10i), so the ten lie on a diagonal and no two touch. Their
    // rectangles therefore can't merge by overlapping.
    auto bounds = [](size_t i) { return PixelRect{int(i) * 20, int(i) * 10, int(i) * 20 + 5, int(i) * 10 + 5}; };
    const PixelRect screen{0, 0, 200, 100};
    damage.Next(ten, bounds, screen);
    const PixelRect narrower{0, 0, 100, 100};
    // The items are the same as in the call before, so the changed screen alone has to cause the
    // full redraw, and the result is the new screen, not the old one.
    EXPECT_EQ(damage.Next(ten, bounds, narrower), std::vector<PixelRect>{narrower});
    damage.Reset();
    EXPECT_EQ(damage.Next(ten, bounds, screen), std::vector<PixelRect>{screen});
    // Ten separate changes are more than the rectangles kept apart: one rectangle over all.
    std::vector<uint64_t> changed;
    // Adding 100 gives 100 to 109, none of which is in the old list, so all ten items count as
    // changed.
    for (uint64_t h : ten) changed.push_back(h + 100);
    std::vector<PixelRect> got = damage.Next(changed, bounds, screen);
    ASSERT_EQ(got.size(), 1u);
    // The union runs from item 0 at (0, 0) to the far corner of item 9, which starts at (180, 90)
    // and ends at (185, 95).
    EXPECT_EQ(got[0], (PixelRect{0, 0, 185, 95}));

    // Frames too long to line up item by item when one went away: everything between the first
    // change and the last equal item is drawn again, once.
    const size_t many = 600;
    // Items are laid out 100 to a row with rows 1 px apart. The last one, 599, is {99, 5, 104,
    // 10}, which gives the far corner of the rectangle expected below.
    auto stacked = [](size_t i) { return PixelRect{int(i % 100), int(i / 100), int(i % 100) + 5, int(i / 100) + 5}; };
    std::vector<uint64_t> before(many), after(many - 1);
    for (size_t i = 0; i < many; ++i) before[i] = i;
    for (size_t i = 0; i + 1 < many; ++i) after[i] = i;
    // With the first item changed and old item 599 gone from the end, the two lists share neither
    // their first nor their last entry. Trimming equal ends therefore can't shorten the
    // comparison.
    after[0] = 1000;
    // Guards the test's own premise: 601 * 600 is 360,600 cells. If the limit were raised to that
    // or beyond, the lists would be lined up item by item and the expectation below would no
    // longer test the fallback.
    ASSERT_GT((many + 1) * many, FrameDamage::kMaxAlignCells);
    FrameDamage tall;
    tall.Next(before, stacked, screen);
    got = tall.Next(after, stacked, screen);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (PixelRect{0, 0, 104, 10}));
}

// The rows form one sequence on a single pacer, so an expected interval depends on the time and
// changes of the rows above it. Inserting, removing or reordering a row shifts the time since the
// last input for those after it.
TEST(FramePacer, FullRateForInputAndLargeChangesLessForSmallOnesLeastWhenStill)
{
    using engine::sdl::FramePacer;
    const double full = 1.0 / 60;
    struct Frame {
        const char* what;
        bool input;  // an input event came before this frame
        double dt;
        bool presented;
        // Part of the picture that changed, from 0 to 1. In this table 0.02 and 0.05 count as
        // small changes, 0.5 and 0.9 as large ones.
        double share;
        double expected;
    };
    // The time since the touch adds up over the rows: 1/60 + 0.5 is about 0.52 s, still at the
    // full rate, and another 0.6 makes about 1.12 s, past the one second. By the row with dt 3.5
    // it is about 5.3 s, where small changes get the slower rest interval.
    const Frame frames[] = {
        {"touching the game: small changes at the full rate", true, full, true, 0.02, full},
        {"still within a second of the touch", false, 0.5, true, 0.02, full},
        {"left alone: a small change at half rate", false, 0.6, true, 0.02, 2 * full},
        {"a large change at the full rate", false, full, true, 0.5, full},
        {"unchanged for a moment: still half rate", false, 0.3, false, 0, 2 * full},
        {"unchanged for longer: a few checks a second", false, 0.3, false, 0, FramePacer::kStillInterval},
        {"a new change wakes it up", false, 0.1, true, 0.05, 2 * full},
        {"left alone for longer: small changes three times a second", false, 3.5, true, 0.05,
         FramePacer::kRestInterval},
        {"but large ones still at the full rate", false, full, true, 0.9, full},
        {"and the moment after a change as often", false, 0.1, false, 0, FramePacer::kRestInterval},
        {"then a still picture is looked at no more often than small changes come", false, 0.5, false, 0,
         FramePacer::kRestInterval},
        {"input brings the full rate back at once", true, 0.1, false, 0, full},
    };
    FramePacer pacer(60);
    for (const Frame& f : frames) {
        // Input is reported before Next, so the frame it arrives with already gets the full rate.
        // The last row relies on this: nothing was presented, yet the full interval is expected.
        if (f.input) pacer.Input();
        EXPECT_DOUBLE_EQ(pacer.Next(f.dt, f.presented, f.share), f.expected) << f.what;
    }
}

TEST(FramePacer, NothingMovingSleepsToTheNextThingDueEvenAfterAFrameThatDrew)
{
    using engine::sdl::FramePacer;
    FramePacer pacer(60);
    // Six seconds without input bring the pacer to its rest state, so the small change drawn next
    // yields kRestInterval and not the half rate.
    pacer.Next(6, false, 0);  // long left alone
    // The clock's new second was drawn: the pacer alone would look again a moment later.
    const double interval = pacer.Next(1, true, 0.01);
    EXPECT_DOUBLE_EQ(interval, FramePacer::kRestInterval);
    struct Case {
        const char* what;
        FrameDemand demand;
        double expected;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // The demand holds whether something is moving and the seconds until the next thing is due.
    // While something moves, the 0 is ignored and the pacer's interval stands. Otherwise the due
    // time replaces that interval, even when longer, up to the heartbeat: 0.98 is returned as it
    // is, 4 is cut down.
    const Case cases[] = {
        {"something moves: the pacer's interval", {true, 0}, interval},
        {"the next second is due: no frame before it", {false, 0.98}, 0.98},
        {"nothing due: the heartbeat", {false, infinity}, FramePacer::kHeartbeat},
        {"due later than the heartbeat: the heartbeat", {false, 4}, FramePacer::kHeartbeat},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(FramePacer::Wait(interval, c.demand), c.expected) << c.what;
}

// A window on the dummy video driver, drawn by the software path, compared with whole frames
// painted offscreen.
class WindowDraw : public EngineFrontendTest {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs. The handles start as null
    // so that it can tell which of them were created.
    void SetUp() override
    {
        EngineFrontendTest::SetUp();
        // The last argument 0 keeps a driver already named in the environment. This has to come
        // before the video subsystem starts, since SDL reads the variable then.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, kWindowW, kWindowH, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        drawer_ = std::make_unique<sdl::WindowRenderer>(renderer_, window_);
        viewport_ = sdl::Letterbox::Fit(kWindowW, kWindowH);
        drawer_->SetViewport(viewport_);
        opaque_ = Picture("opaque", 64, 64, false);
        glassy_ = Picture("glassy", 32, 40, true);
        // The white square veils are tinted from.
        SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        // A tint multiplies the picture's colour, so white takes on exactly the tint: {0, 0, 0,
        // 0.6} gives a black veil at 60 %.
        SDL_FillRect(white, nullptr, 0xFFFFFFFFu);
        std::string file = (dir_ / "white.png").string();
        IMG_SavePNG(white, file.c_str());
        SDL_FreeSurface(white);
        white_ = std::make_shared<Sprite>(Sprite{"white", file, 8, 8});
    }
    void TearDown() override
    {
        // The drawer was built on the renderer and the window, so it goes first, while both still
        // exist. The renderer then goes before its window.
        drawer_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        EngineFrontendTest::TearDown();
    }
    // A gradient picture written as PNG; `glassy`: soft round alpha, transparent corners.
    std::shared_ptr<const Sprite> Picture(const std::string& name, int w, int h, bool glassy)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Offsets from the centre as fractions of the width and height, sampled at pixel
                // centres. On a picture that isn't square the lines of equal alpha are therefore
                // ellipses.
                float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
                // Alpha is full up to a distance of about 0.217, where (0.5 - 0.217) * 900 reaches
                // 255, then falls to 0 at 0.5. The centre (450) and the corners (negative, at
                // about 0.7) rely on the clamp to stay within a byte.
                int a =
                    glassy ? std::clamp(int(std::lround((0.5f - std::sqrt(dx * dx + dy * dy)) * 900)), 0, 255) : 255;
                // Rows are stepped by the pitch in pixels, as SDL may pad them beyond w. Red grows
                // across and green grows down, so a picture drawn shifted or flipped shows up in
                // the comparison.
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                    SDL_MapRGBA(s->format, Uint8(x * 255 / w), Uint8(y * 255 / h), glassy ? 40 : 200, Uint8(a));
            }
        std::string file = (dir_ / (name + ".png")).string();
        IMG_SavePNG(s, file.c_str());
        SDL_FreeSurface(s);
        return std::make_shared<Sprite>(Sprite{name, file, w, h});
    }
    // Builds a square of side 2 * half, turned about its centre, as plain vertices. y grows
    // downwards (the bottom corners have +half), so positive degrees turn it clockwise on screen.
    static DrawItem Turned(Vec2 centre, float half, float degrees, std::shared_ptr<const Sprite> sprite)
    {
        DrawItem it;
        it.sprite = std::move(sprite);
        float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
        auto at = [&](float x, float y) { return Vec2{centre.x + x * c - y * s, centre.y + x * s + y * c}; };
        Vertex bl{at(-half, half), {0, 1}, Color::White()}, br{at(half, half), {1, 1}, Color::White()};
        Vertex tr{at(half, -half), {1, 0}, Color::White()}, tl{at(-half, -half), {0, 0}, Color::White()};
        // Two triangles sharing the diagonal from bottom left to top right; those two corners are
        // repeated because the list has no indices.
        it.vertices = {bl, br, tr, bl, tr, tl};
        return it;
    }
    static DrawItem Label(const std::string& text, Rect box) { return TextItem(text, box, 28); }
    // A launcher-like frame: backdrop, a grid of tiles, a turned picture, a clipped strip, texts.
    DrawList Frame(float tileShift = 0, const std::string& caption = "Level 7", float pulse = 1)
    {
        // The list is sized from viewport_, so the viewport has to be up to date before a frame is
        // built. Items are added back to front, and with equal arguments two calls describe the
        // same frame, which the unchanged steps rely on.
        DrawList l;
        l.screenWidth = viewport_.w;
        l.screenHeight = viewport_.h;
        l.clearColor = {0.1f, 0.3f, 0.2f, 1};
        l.items.push_back(Quad({0, 0, float(viewport_.w), float(viewport_.h)}, opaque_));
        for (int i = 0; i < 12; ++i) {
            // Four tiles to a row; i / 4 is an integer division that gives the row. Tile 5 stands
            // at (70, 120), and tileShift moves that one alone, so a changed shift should dirty
            // just its old and new places.
            float x = 20 + (i % 4) * 50 + (i == 5 ? tileShift : 0), y = 60 + (i / 4) * 60;
            l.items.push_back(Quad({x, y, 40, 50}, glassy_, i == 7 ? Color{1, 0.8f, 0.8f, 0.7f} : Color::White()));
        }
        l.items.push_back(Turned({150, 300}, 30, 25, glassy_));
        // The strip spans x from -20 to 280 and its clip from 10 to 210, so both of its ends are
        // cut by the clip and not by its own edges.
        DrawItem strip = Quad({-20, 360, 300, 30}, opaque_, {0.5f, 0.5f, 1, 1});
        strip.clipped = true;
        strip.clip = {10, 350, 200, 60};
        l.items.push_back(strip);
        // Position and size scale together, so the button grows about the fixed centre (135, 420).
        // At pulse 1.08 it is 129.6 x 43.2, starting at (70.2, 398.4).
        l.items.push_back(Quad({135 - 60 * pulse, 420 - 20 * pulse, 120 * pulse, 40 * pulse}, glassy_));
        l.items.push_back(Label(caption, {60, 10, 150, 40}));
        return l;
    }
    // The game area of the window surface.
    SDL_Surface* WindowView()
    {
        // This surface belongs to the window and must not be freed here, while the copy returned
        // is the caller's to free.
        SDL_Surface* w = SDL_GetWindowSurface(window_);
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, viewport_.w, viewport_.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect src{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
        // Blending is turned off so that the blit copies the window's pixels as they are instead
        // of mixing them into the empty target by alpha.
        SDL_SetSurfaceBlendMode(w, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(w, &src, out, nullptr);
        return out;
    }
    // The frame painted whole as the GPU path paints it: every call through SDL, pictures scaled
    // as they are drawn.
    SDL_Surface* AsGpuDraws(const DrawList& list)
    {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, list.screenWidth, list.screenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        {
            // The inner scope ends the painter before the renderer it draws with is destroyed. The
            // flush comes inside it because SDL may queue draw calls, and the pixels must be in
            // the surface before it is compared.
            sdl::DrawListPainter painter(r, fonts_);
            painter.SetResampling(false);
            painter.Paint(list);
            SDL_RenderFlush(r);
        }
        SDL_DestroyRenderer(r);
        return s;
    }
    struct Difference {
        double mean = 0;   // mean absolute difference per channel
        double large = 0;  // share of pixels with a channel off by more than 48
        int worst = 0;
    };
    // Expects two 32-bit surfaces with the same channel layout, b at least as large as a, since
    // a's size sets the loops.
    static Difference Compare(SDL_Surface* a, SDL_Surface* b)
    {
        Difference d;
        long long sum = 0, large = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x) {
                Uint32 pa = static_cast<Uint32*>(a->pixels)[y * (a->pitch / 4) + x];
                Uint32 pb = static_cast<Uint32*>(b->pixels)[y * (b->pitch / 4) + x];
                int most = 0;
                // Stops before bit 24, so alpha is not compared. A pixel whose channels differ by
                // 60, 0 and 3 adds 63 to the sum and, as its largest difference is above 48,
                // counts once as large.
                for (int shift = 0; shift < 24; shift += 8) {
                    int diff = std::abs(int((pa >> shift) & 0xFF) - int((pb >> shift) & 0xFF));
                    sum += diff;
                    most = std::max(most, diff);
                }
                d.worst = std::max(d.worst, most);
                large += most > 48;
            }
        d.mean = double(sum) / (3.0 * a->w * a->h);
        d.large = double(large) / (double(a->w) * a->h);
        return d;
    }
    static constexpr int kWindowW = 400, kWindowH = 480;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl::WindowRenderer> drawer_;
    sdl::Viewport viewport_;
    sdl::FontLibrary fonts_;
    std::shared_ptr<const Sprite> opaque_, glassy_, white_;
};

TEST_F(WindowDraw, SoftwareWindowShowsWhatAWholeFrameShowsFrameAfterFrame)
{
    ASSERT_GT(viewport_.x, 0) << "a wide window has bars beside the game area";
    struct Step {
        const char* what;
        DrawList list;
        bool presented;
        double maxShareRedrawn;  // of the game area
    };
    // All steps go through the same drawer, so the share redrawn is measured against the step
    // before. Each list must repeat the earlier changes (shift 9, "Level 8", pulse 1.08), or
    // undoing them would add to the redrawn area.
    const Step steps[] = {
        {"first frame", Frame(), true, 1.0},
        {"unchanged", Frame(), false, 0},
        {"one tile moved", Frame(9), true, 0.1},
        {"caption changed", Frame(9, "Level 8"), true, 0.1},
        {"button pulsed", Frame(9, "Level 8", 1.08f), true, 0.1},
        {"toast over the board",
         [&] {
             DrawList l = Frame(9, "Level 8", 1.08f);
             // Index 10 lies among the tiles, after the backdrop and nine of them. The later items
             // all move up by one place, and the 10 % limit fails if that shift alone makes them
             // redraw.
             l.items.insert(l.items.begin() + 10, Label("Saved", {70, 200, 130, 40}));
             return l;
         }(),
         true, 0.1},
        {"toast gone", Frame(9, "Level 8", 1.08f), true, 0.1},
        {"a veil over the board",
         [&] {
             DrawList l = Frame(9, "Level 8", 1.08f);
             l.items.push_back(Quad({10, 40, float(viewport_.w) - 30, 300}, white_, {0, 0, 0, 0.6f}));
             return l;
         }(),
         true, 1.0},
    };
    const double area = double(viewport_.w) * viewport_.h;
    // Kept across the steps as the reference. It is given the same lists as the window, so a
    // difference points to the partial redraw.
    sdl::OffscreenRenderer whole;
    for (const Step& s : steps) {
        drawer_->Draw(s.list);
        EXPECT_EQ(drawer_->presented(), s.presented) << s.what;
        if (s.presented) {
            EXPECT_LE(drawer_->lastDrawnArea() / area, s.maxShareRedrawn) << s.what;
        }
        SDL_Surface* shown = WindowView();
        // Redrawing only the changes leaves exactly what drawing the frame whole gives.
        whole.Draw(s.list);
        Difference same = Compare(shown, whole.surface());
        // A difference of up to 2 per channel is allowed; a stale or missing piece of the picture
        // would be far beyond it.
        EXPECT_LE(same.worst, 2) << s.what;
        // And the GPU path's picture within a small tolerance (it scales as it draws).
        SDL_Surface* gpu = AsGpuDraws(s.list);
        Difference near = Compare(shown, gpu);
        // The GPU comparison is looser because scaling while drawing gives slightly different
        // edges. A few pixels may be far off, under 1 % of them, but the mean must stay below 3 of
        // 255.
        EXPECT_LT(near.mean, 3.0) << s.what;
        EXPECT_LT(near.large, 0.01) << s.what;
        SDL_FreeSurface(gpu);
        SDL_FreeSurface(shown);
    }
    // The bars beside the game area keep their colour.
    SDL_Surface* w = SDL_GetWindowSurface(window_);
    Uint8 r, g, b;
    // Reads column 2 of row 10, in the left bar, and decodes it through the window's own pixel
    // format, which need not be ARGB8888.
    SDL_GetRGB(static_cast<Uint32*>(w->pixels)[10 * (w->pitch / 4) + 2], w->format, &r, &g, &b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{14, 22, 20}));
}

TEST_F(WindowDraw, APictureDrawnMuchLargerIsResampledWhereDrawnAndHeldAtItsOwnSize)
{
    // A soft glow three times its file's size, half off the game area's left edge, with a tile
    // moving over it and a clipped strip across it.
    std::shared_ptr<const Sprite> glow = Picture("glow", 30, 36, true);
    auto frame = [&](float tileShift) {
        DrawList l = Frame(tileShift);
        // Inserted right after the backdrop, so the tiles are drawn over the glow. It spans x from
        // -50 to 40, and drawing it 90 x 108 from a 30 x 36 file passes the twofold size from
        // which pictures are resampled as they are drawn.
        l.items.insert(l.items.begin() + 1, Quad({-50, 120, 90, 108}, glow, {1, 0.9f, 0.6f, 0.8f}));
        return l;
    };
    sdl::OffscreenRenderer plain, glowing;
    plain.Draw(Frame());
    glowing.Draw(frame(0));
    // The two frames differ by the glow alone, so the gap must be 30 * 36 * 4 = 4,320 bytes.
    // Holding a copy at the drawn size would add 90 * 108 * 4 = 38,880.
    EXPECT_EQ(glowing.painter()->textures().bytes(), plain.painter()->textures().bytes() + size_t(30 * 36 * 4))
        << "only the glow's own pixels are held for it";
    const double area = double(viewport_.w) * viewport_.h;
    // The first frame is necessarily drawn whole and the second repeats it, so the area limit
    // applies from shift 6 on, where a single tile has moved.
    for (float shift : {0.0f, 0.0f, 6.0f, 13.0f}) {
        DrawList list = frame(shift);
        drawer_->Draw(list);
        if (drawer_->presented() && shift > 0) {
            EXPECT_LE(drawer_->lastDrawnArea() / area, 0.1) << "tile moved by " << shift;
        }
        SDL_Surface* shown = WindowView();
        glowing.Draw(list);
        EXPECT_LE(Compare(shown, glowing.surface()).worst, 2) << "tile moved by " << shift;
        SDL_Surface* gpu = AsGpuDraws(list);
        Difference near = Compare(shown, gpu);
        EXPECT_LT(near.mean, 3.0) << "tile moved by " << shift;
        EXPECT_LT(near.large, 0.01) << "tile moved by " << shift;
        SDL_FreeSurface(gpu);
        SDL_FreeSurface(shown);
    }
}

TEST_F(WindowDraw, KeptShapesDrawLikeTheShapesThemselves)
{
    DrawList list = Frame();
    list.items.push_back(Turned({100, 200}, 45, -40, opaque_));
    sdl::OffscreenRenderer whole;
    whole.Draw(list);
    ASSERT_EQ(whole.painter()->keptShapes(), 0u) << "a shape seen once may be animating";
    // A copy is needed because the next Draw calls paint into the same offscreen surface, and the
    // comparison would otherwise be of the picture with itself.
    SDL_Surface* direct = SDL_DuplicateSurface(whole.surface());
    whole.Draw(list);
    whole.Draw(list);
    // The two shapes are the turned picture that Frame adds and the one appended here. Once
    // repeated unchanged they are kept, and the result must still match the direct drawing.
    EXPECT_EQ(whole.painter()->keptShapes(), 2u);
    EXPECT_LE(Compare(whole.surface(), direct).worst, 2);
    SDL_FreeSurface(direct);
}

TEST_F(WindowDraw, ResizedWindowIsDrawnWholeAgain)
{
    drawer_->Draw(Frame());
    SDL_SetWindowSize(window_, 300, 480);
    // Lets SDL process the size change before the new viewport is worked out and drawn.
    SDL_PumpEvents();
    viewport_ = sdl::Letterbox::Fit(300, 480);
    drawer_->SetViewport(viewport_);
    // Built after viewport_ is replaced, because Frame takes its screen size and backdrop from it.
    DrawList next = Frame();
    drawer_->Draw(next);
    ASSERT_TRUE(drawer_->presented());
    // The area has to equal the whole new game area: pixels kept from the old window size can't be
    // reused, even for items that look unchanged.
    EXPECT_EQ(drawer_->lastDrawnArea(), (long long)viewport_.w * viewport_.h);
    sdl::OffscreenRenderer whole;
    whole.Draw(next);
    SDL_Surface* shown = WindowView();
    EXPECT_LE(Compare(shown, whole.surface()).worst, 2);
    SDL_FreeSurface(shown);
}

}  // namespace
