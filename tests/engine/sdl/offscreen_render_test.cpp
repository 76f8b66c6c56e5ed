#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Renderer.h"
#include "engine/sdl/DrawListPainter.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/TextCache.h"
#include "engine/sdl/TextRasterizer.h"
#include "engine/sdl/TextureCache.h"
#include "support/EngineFrontendFixture.h"

using namespace engine;
using engine::sdl::Letterbox;
using engine::sdl::OffscreenRenderer;
using engine::sdl::Viewport;

namespace {

// Offscreen drawing of hand-made draw lists; no display is opened.
class OffscreenDraw : public EngineFrontendTest {
protected:
    void SetUp() override
    {
        EngineFrontendTest::SetUp();
        png_ = (dir_ / "red.png").string();
        // An 8 x 8 opaque red picture as a sprite file.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        IMG_SavePNG(s, png_.c_str());
        SDL_FreeSurface(s);
        red_ = std::make_shared<Sprite>(Sprite{"red", png_, 8, 8});
    }
    DrawList List(int w = 200, int h = 100)
    {
        DrawList l;
        l.screenWidth = w;
        l.screenHeight = h;
        l.clearColor = {0, 0, 1, 1};
        return l;
    }
    static SDL_Color Pixel(SDL_Surface* s, int x, int y)
    {
        Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        SDL_Color c;
        SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Pixels in the rect that are not the clear colour (pure blue).
    static int Inked(SDL_Surface* s, SDL_Rect r)
    {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                SDL_Color c = Pixel(s, x, y);
                if (c.r > 40 || c.g > 40) ++n;
            }
        return n;
    }
    std::string png_;
    std::shared_ptr<Sprite> red_;
};

TEST_F(OffscreenDraw, SpriteLandsInItsRectAndClearColourElsewhere)
{
    OffscreenRenderer r;
    DrawList list = List();
    list.items.push_back(Quad({20, 10, 40, 30}, red_));
    DrawItem tinted = Quad({100, 50, 20, 20}, nullptr, {0, 1, 0, 1});  // flat green
    list.items.push_back(tinted);
    r.Draw(list);
    SDL_Surface* s = r.surface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 200);
    SDL_Color in = Pixel(s, 30, 20), out = Pixel(s, 70, 20), green = Pixel(s, 110, 60);
    EXPECT_EQ(in.r, 255);
    EXPECT_EQ(in.b, 0);
    EXPECT_EQ(out.b, 255);
    EXPECT_EQ(out.r, 0);
    EXPECT_EQ(green.g, 255);
    EXPECT_EQ(Pixel(s, 59, 39).r, 255);  // last pixel inside
    EXPECT_EQ(Pixel(s, 60, 40).r, 0);    // first outside
}

TEST_F(OffscreenDraw, ClipAlphaAndRotationAreHonoured)
{
    OffscreenRenderer r;
    DrawList list = List();
    DrawItem clipped = Quad({0, 0, 200, 100}, red_);
    clipped.clipped = true;
    clipped.clip = {150, 0, 50, 100};
    list.items.push_back(clipped);
    DrawItem half = Quad({10, 10, 20, 20}, red_, {1, 1, 1, 0.5f});
    list.items.push_back(half);
    // A diamond (a rotated square) drawn as geometry.
    DrawItem diamond;
    diamond.sprite = red_;
    Color w = Color::White();
    Vertex top{{80, 20}, {0, 0}, w}, right{{100, 40}, {1, 0}, w}, bottom{{80, 60}, {1, 1}, w},
        left{{60, 40}, {0, 1}, w};
    diamond.vertices = {left, bottom, right, left, right, top};
    list.items.push_back(diamond);
    r.Draw(list);
    SDL_Surface* s = r.surface();
    EXPECT_EQ(Pixel(s, 160, 50).r, 255);
    EXPECT_EQ(Pixel(s, 140, 50).r, 0);
    SDL_Color mixed = Pixel(s, 20, 20);
    EXPECT_NEAR(mixed.r, 128, 3);
    EXPECT_NEAR(mixed.b, 127, 3);
    EXPECT_EQ(Pixel(s, 80, 40).r, 255);  // diamond centre
    EXPECT_EQ(Pixel(s, 62, 22).r, 0);    // bounding-box corner stays clear
}

// A stretched panel is drawn as pieces sharing their edges; at a scale that puts the edges between
// pixels (a pop-up while it opens, a window of any size) they must still meet with no seam of the
// background between them and no doubled line where a translucent panel is darker.
TEST_F(OffscreenDraw, PiecesSharingAnEdgeMeetWithoutSeamOrOverlap)
{
    struct Case {
        const char* name;
        bool picture;
        float alpha;
    };
    const Case cases[] = {{"picture", true, 1}, {"translucent picture", true, 0.5f}, {"translucent flat", false, 0.5f}};
    const float edges[] = {10.37f, 17.66f, 31.27f, 32.07f, 45.5f, 58.93f, 71.21f};  // one piece under a pixel
    for (const Case& c : cases) {
        OffscreenRenderer r;
        DrawList list = List();
        for (size_t i = 0; i + 1 < std::size(edges); ++i) {
            float w = edges[i + 1] - edges[i];
            // A row of pieces across, and a column of pieces down, as the nine pieces lie.
            list.items.push_back(Quad({edges[i], 20.4f, w, 9.3f}, c.picture ? red_ : nullptr, {1, 0, 0, c.alpha}));
            list.items.push_back(Quad({120.6f, edges[i], 9.3f, w}, c.picture ? red_ : nullptr, {1, 0, 0, c.alpha}));
        }
        r.Draw(list);
        SDL_Surface* s = r.surface();
        SDL_Color first = Pixel(s, 11, 25);
        EXPECT_GT(first.r, 100) << c.name;
        for (int x = 11; x < 71; ++x) {
            SDL_Color p = Pixel(s, x, 25);
            EXPECT_TRUE(p.r == first.r && p.b == first.b) << c.name << " across, pixel " << x;
        }
        for (int y = 11; y < 71; ++y) {
            SDL_Color p = Pixel(s, 125, y);
            EXPECT_TRUE(p.r == first.r && p.b == first.b) << c.name << " down, pixel " << y;
        }
    }
}

TEST_F(OffscreenDraw, ScreenshotWritesAPngOfTheFrame)
{
    OffscreenRenderer r;
    DrawList list = List(64, 32);
    list.items.push_back(Quad({0, 0, 32, 32}, red_));
    std::string file = (dir_ / "shot.png").string(), error;
    ASSERT_TRUE(r.Screenshot(list, file, error)) << error;
    SDL_Surface* back = IMG_Load(file.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 64);
    EXPECT_EQ(back->h, 32);
    SDL_FreeSurface(back);
    EXPECT_FALSE(r.Screenshot(list, (dir_ / "missing" / "x.png").string(), error));
    EXPECT_NE(error.find("x.png"), std::string::npos);
    list.screenWidth = 0;
    EXPECT_FALSE(r.Screenshot(list, file, error));
}

TEST_F(OffscreenDraw, TextRendersInkInsideItsBox)
{
    OffscreenRenderer r;
    DrawList list = List(400, 200);
    list.items.push_back(TextItem("Mahjong", {0, 0, 200, 100}, 40));
    r.Draw(list);
    EXPECT_GT(Inked(r.surface(), {0, 0, 200, 100}), 200);
    EXPECT_EQ(Inked(r.surface(), {200, 0, 200, 200}), 0);
    // Right alignment moves the ink to the right half.
    list.items[0].alignment = TextAnchor::MiddleRight;
    list.items[0].text = "Hi";
    r.Draw(list);
    EXPECT_EQ(Inked(r.surface(), {0, 0, 100, 100}), 0);
    EXPECT_GT(Inked(r.surface(), {100, 0, 100, 100}), 20);
}

TEST_F(OffscreenDraw, ChineseGlyphsAreRealGlyphsNotTofu)
{
    engine::sdl::FontLibrary fonts;
    ASSERT_FALSE(fonts.DefaultFile().empty());
    TTF_Font* font = fonts.Get("", 48, false);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x4E2D));   // 中
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x8BF7));   // 请
    EXPECT_FALSE(TTF_GlyphIsProvided32(font, 0xE8C7));  // a private-use point no font here has

    // Two different Chinese characters draw different pictures; a missing glyph draws the box.
    auto render = [&](const char* text) {
        OffscreenRenderer r;
        DrawList list = List(100, 100);
        list.items.push_back(TextItem(text, {0, 0, 100, 100}, 64));
        r.Draw(list);
        std::vector<bool> mask;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) mask.push_back(Pixel(r.surface(), x, y).r > 128);
        return mask;
    };
    auto zhong = render("中"), qing = render("请"), tofu = render("\xEE\xA3\x87");
    auto differs = [](const std::vector<bool>& a, const std::vector<bool>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    };
    EXPECT_GT(differs(zhong, tofu), 150);
    EXPECT_GT(differs(qing, tofu), 150);
    EXPECT_GT(differs(zhong, qing), 150);
}

TEST_F(OffscreenDraw, LongTextWrapsAndBestFitShrinksIntoTheBox)
{
    OffscreenRenderer r;
    DrawList list = List(300, 300);
    // Chinese wraps between characters: a line too long for the box spreads over several rows.
    DrawItem wrapped = TextItem("请同意隐私政策请同意隐私政策", {0, 0, 150, 300}, 30);
    list.items.push_back(wrapped);
    r.Draw(list);
    int rowsWithInk = 0;
    for (int y = 0; y < 300; y += 10) rowsWithInk += Inked(r.surface(), {0, y, 150, 10}) > 0;
    EXPECT_GE(rowsWithInk, 6);
    EXPECT_EQ(Inked(r.surface(), {150, 0, 150, 300}), 0);

    // Best fit keeps a long English line inside a short box.
    list.items.clear();
    DrawItem fit = TextItem("A rather long sentence for a small box", {0, 100, 120, 40}, 40);
    fit.bestFit = true;
    fit.minFontSize = 6;
    list.items.push_back(fit);
    r.Draw(list);
    EXPECT_GT(Inked(r.surface(), {0, 100, 120, 40}), 20);
    EXPECT_EQ(Inked(r.surface(), {0, 0, 300, 95}), 0);
    EXPECT_EQ(Inked(r.surface(), {0, 145, 300, 155}), 0);
}

// A picture of one colour (the white square veils and bars are tinted from) is filled at any
// size: no resized copy of it is held, as a veil the size of a phone's screen would be 10 MB.
TEST_F(OffscreenDraw, OneColourPicturesAreFilledAtAnySizeWithoutResizedCopies)
{
    SDL_Surface* two = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(two, nullptr, SDL_MapRGBA(two->format, 0, 255, 0, 255));
    SDL_Rect half{0, 0, 4, 8};
    SDL_FillRect(two, &half, SDL_MapRGBA(two->format, 255, 255, 0, 255));
    std::string twoFile = (dir_ / "two.png").string();
    IMG_SavePNG(two, twoFile.c_str());
    SDL_FreeSurface(two);
    auto twoColours = std::make_shared<Sprite>(Sprite{"two", twoFile, 8, 8});

    OffscreenRenderer r;
    DrawList list = List();
    list.items.push_back(Quad({20, 10, 40, 30}, red_, {1, 1, 1, 0.5f}));  // a veil of half red
    list.items.push_back(Quad({150, 60, 300, 300}, red_));                // partly off the screen
    list.items.push_back(Quad({100, 10, 12, 12}, twoColours));            // under twice its size: resized
    r.Draw(list);
    EXPECT_EQ(r.painter()->textures().resized(), 1u) << "only the two-colour picture is resized";
    SDL_Color veil = Pixel(r.surface(), 30, 20), edge = Pixel(r.surface(), 199, 99), clear = Pixel(r.surface(), 19, 9);
    EXPECT_NEAR(veil.r, 128, 1);
    EXPECT_NEAR(veil.b, 127, 1);
    EXPECT_EQ(edge.r, 255);
    EXPECT_EQ(clear.b, 255);
    EXPECT_EQ(Pixel(r.surface(), 60, 20).b, 255) << "nothing right of the veil";
}

TEST_F(OffscreenDraw, RichTextColoursItsSpans)
{
    OffscreenRenderer r;
    DrawList list = List(200, 100);
    DrawItem t = TextItem("<color=#FF0000>RRRR</color><color=#00FF00>GGGG</color>", {0, 0, 200, 100}, 40);
    list.items.push_back(t);
    r.Draw(list);
    int redLeft = 0, greenRight = 0, greenLeft = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            SDL_Color c = Pixel(r.surface(), x, y);
            if (c.r > 200 && c.g < 60) redLeft += x < 100;
            if (c.g > 200 && c.r < 60) (x >= 100 ? greenRight : greenLeft)++;
        }
    EXPECT_GT(redLeft, 50);
    EXPECT_GT(greenRight, 50);
    EXPECT_LT(greenLeft, greenRight / 4);
}

TEST_F(OffscreenDraw, TextTexturesAreCachedAndFadesReuseThem)
{
    OffscreenRenderer r;
    DrawList list = List(200, 100);
    list.items.push_back(TextItem("Cached", {0, 0, 200, 100}));
    r.Draw(list);
    size_t made = r.painter()->texts().renders();
    list.items[0].color.a = 0.4f;  // a fade step
    r.Draw(list);
    EXPECT_EQ(r.painter()->texts().renders(), made);
    list.items[0].text = "Other";
    r.Draw(list);
    EXPECT_EQ(r.painter()->texts().renders(), made + 1);
    // A smoothly scaling text (a pulsing button) reuses whole-pixel renderings.
    for (float size : {32.1f, 32.2f, 31.8f, 32.3f}) {
        list.items[0].fontSize = size;
        r.Draw(list);
    }
    EXPECT_EQ(r.painter()->texts().renders(), made + 1);
}

// Past the bound the texts go least recent first, but never those the last two frames drew: a
// screen with more text than the bound renders each text once, and a pop-up growing open (a
// new size of its texts in every frame) keeps only its latest sizes.
TEST_F(OffscreenDraw, TextsPastTheBoundGoUnlessTheLastTwoFramesDrewThem)
{
    sdl::FontLibrary fonts;
    sdl::TextRasterizer rasterizer(fonts);
    sdl::TextCache cache(nullptr, rasterizer, 1);  // every text is past the bound
    cache.KeepPixels(true);
    const DrawItem title = TextItem("Title", {0, 0, 200, 60}), score = TextItem("Score 120", {0, 0, 200, 60});
    const DrawItem offer = TextItem("Cash Gift", {0, 0, 200, 60});
    auto frame = [&](int growth) {
        cache.NextFrame();
        EXPECT_FALSE(cache.Get(title, 200, 60, 1).empty());
        EXPECT_FALSE(cache.Get(score, 200, 60, 1).empty());
        if (growth > 0) {
            EXPECT_FALSE(cache.Get(offer, 20 + growth * 10, 6 + growth * 3, 1).empty());
        }
    };
    for (int i = 0; i < 5; ++i) frame(0);
    EXPECT_EQ(cache.renders(), 2u) << "the screen's texts are rendered once";
    for (int growth = 1; growth <= 12; ++growth) frame(growth);
    EXPECT_EQ(cache.renders(), 2u + 12u);
    EXPECT_LE(cache.count(), 2u + 2u) << "the screen's texts and the offer's last two sizes";
    frame(12);
    EXPECT_EQ(cache.renders(), 2u + 12u) << "the offer's latest size is kept";
}

TEST_F(OffscreenDraw, DrawListHashSeesEveryVisibleChange)
{
    DrawList a = List();
    a.items.push_back(Quad({0, 0, 10, 10}, red_));
    a.items.push_back(TextItem("x", {0, 0, 50, 50}));
    uint64_t h = sdl::DrawListPainter::Hash(a);
    EXPECT_EQ(sdl::DrawListPainter::Hash(a), h);
    DrawList moved = a;
    moved.items[0].vertices[2].pos.x += 1;
    DrawList faded = a;
    faded.items[1].color.a = 0.5f;
    DrawList retexted = a;
    retexted.items[1].text = "y";
    for (const DrawList* d : {&moved, &faded, &retexted}) EXPECT_NE(sdl::DrawListPainter::Hash(*d), h);
}

TEST(Letterbox, KeepsThePortraitCanvasWholeAndCentredInAnyWindow)
{
    struct Case {
        int w, h;
        Viewport expected;
    } const cases[] = {
        {540, 960, {0, 0, 540, 960}},                                         // 9:16 exactly
        {1080, 1920, {0, 0, 1080, 1920}}, {600, 800, {75, 0, 450, 800}},      // 3:4: pillars
        {1000, 700, {303, 0, 394, 700}},                                      // short landscape windows
        {1200, 800, {375, 0, 450, 800}},  {1920, 1080, {656, 0, 608, 1080}},  // full screen on a monitor
        {540, 1200, {0, 120, 540, 960}},                                      // taller than 9:16: bars above and below
        {541, 960, {0, 0, 541, 960}},                                         // a pixel off the shape: the whole window
        {540, 961, {0, 0, 540, 961}},     {0, 900, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Viewport v = Letterbox::Fit(c.w, c.h);
        EXPECT_EQ(v, c.expected) << c.w << " x " << c.h << " -> " << v.x << "," << v.y << " " << v.w << "x" << v.h;
    }
    // The canvas scale follows the reference on a 9:16 screen and the height on a 3:4 one.
    EXPECT_FLOAT_EQ(Letterbox::CanvasPixelScale(1080, 1920), 1.0f);
    EXPECT_NEAR(Letterbox::CanvasPixelScale(540, 960), 0.5f, 1e-5f);
    EXPECT_NEAR(Letterbox::CanvasPixelScale(1440, 1920), 1.0f, 1e-5f);
}

}  // namespace
