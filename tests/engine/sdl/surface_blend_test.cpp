#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/sdl/SurfaceBlend.h"

using engine::sdl::BlendCopy;
using engine::sdl::BlendScaled;
using engine::sdl::DrawnResampled;
using engine::sdl::ScaleLinear;

namespace {

// Two ARGB8888 surfaces: a source row of the given pixels over a destination row of `under`.
struct Rows {
    explicit Rows(const std::vector<uint32_t>& pixels, uint32_t under)
    {
        int n = int(pixels.size());
        src = SDL_CreateRGBSurfaceWithFormat(0, n, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        dst = SDL_CreateRGBSurfaceWithFormat(0, n + 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int i = 0; i < n; ++i) Src()[i] = pixels[size_t(i)];
        for (int i = 0; i < n + 2; ++i) Dst()[i] = under;
    }
    ~Rows()
    {
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
    }
    uint32_t* Src() { return static_cast<uint32_t*>(src->pixels); }
    uint32_t* Dst() { return static_cast<uint32_t*>(dst->pixels); }
    SDL_Surface* src;
    SDL_Surface* dst;
};

int Channel(uint32_t p, int shift)
{
    return int((p >> shift) & 0xFF);
}

void ExpectNear(uint32_t got, uint32_t want, const char* what, int i)
{
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(Channel(got, shift), Channel(want, shift), 1) << what << " pixel " << i << " channel " << shift / 8;
}

TEST(SurfaceBlend, OverMatchesTheFormulaOnEveryPathAndLength)
{
    // Lengths below, at and past the 4-pixel groups, with every kind of alpha in each group.
    const uint32_t kinds[] = {0x00FF0000u, 0xFF00FF00u, 0x800000FFu, 0x40FFFFFFu, 0xC0102030u};
    const uint32_t under = 0xFF204060u;
    for (int n : {1, 3, 4, 5, 8, 11}) {
        std::vector<uint32_t> row;
        for (int i = 0; i < n; ++i) row.push_back(kinds[i % 5]);
        Rows r(row, under);
        BlendCopy(r.src, r.dst, 1, 0, nullptr, 255, 255, 255, 255);
        EXPECT_EQ(r.Dst()[0], under) << "left of the copy untouched";
        EXPECT_EQ(r.Dst()[n + 1], under) << "right of the copy untouched";
        for (int i = 0; i < n; ++i) {
            uint32_t s = row[size_t(i)];
            int sa = int(s >> 24);
            uint32_t want = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
                want |= uint32_t((Channel(s, shift) * sa + Channel(under, shift) * (255 - sa) + 127) / 255) << shift;
            ExpectNear(r.Dst()[i + 1], want, "n", n);
        }
    }
}

TEST(SurfaceBlend, TintFadeClipAndOpaqueCopy)
{
    Rows tint({0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, 0xFFFFFFFFu);
    // Black at 74 %: the darkening of a blocked tile.
    BlendCopy(tint.src, tint.dst, 0, 0, nullptr, 0, 0, 0, 189);
    for (int i = 0; i < 5; ++i) ExpectNear(tint.Dst()[i], 0xFF424242u, "tint", i);

    Rows clip({0xFF112233u, 0xFF112233u, 0xFF112233u, 0xFF112233u}, 0xFF000000u);
    SDL_Rect keep{1, 0, 2, 1};
    BlendCopy(clip.src, clip.dst, 0, 0, &keep, 255, 255, 255, 255, true);
    EXPECT_EQ(clip.Dst()[0], 0xFF000000u);
    EXPECT_EQ(clip.Dst()[1], 0xFF112233u);
    EXPECT_EQ(clip.Dst()[2], 0xFF112233u);
    EXPECT_EQ(clip.Dst()[3], 0xFF000000u);

    Rows off({0xFF112233u, 0xFF112233u}, 0xFF000000u);
    BlendCopy(off.src, off.dst, -5, 0, nullptr, 255, 255, 255, 255);
    BlendCopy(off.src, off.dst, 0, 3, nullptr, 255, 255, 255, 255);
    EXPECT_EQ(off.Dst()[0], 0xFF000000u) << "copies outside the destination draw nothing";
}

// A picture of noise resized up and down, across and along: every channel of every pixel is the
// four nearest source pixels weighed by distance (the resampler works on several pixels at
// once; its lanes must not mix channels or neighbours, and its last pixels read only the row).
TEST(SurfaceBlend, ScaleLinearWeighsTheFourNearestPixelsOfEveryChannel)
{
    auto surface = [](int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888); };
    auto at = [](SDL_Surface* s, int x, int y) {
        return static_cast<uint32_t*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)];
    };
    // Where target place i of n falls in a source of m: the place before it and the weight of the next.
    auto tap = [](int i, int m, int n, int& whole) {
        double place = std::max(0.0, (i + 0.5) * m / n - 0.5);
        whole = std::min(int(place), m - 1);
        return whole >= m - 1 ? 0.0 : place - whole;
    };
    SDL_Surface* src = surface(37, 23);
    uint32_t seed = 12345;
    for (int y = 0; y < src->h; ++y)
        for (int x = 0; x < src->w; ++x)
            static_cast<uint32_t*>(src->pixels)[y * (src->pitch / 4) + x] = (seed = seed * 1664525u + 1013904223u);
    for (const auto& size :
         {std::pair{61, 29}, std::pair{13, 40}, std::pair{37, 23}, std::pair{5, 3}, std::pair{2, 1}}) {
        SDL_Surface* dst = surface(size.first, size.second);
        ScaleLinear(src, dst);
        for (int y = 0; y < dst->h; ++y) {
            int y0 = 0;
            const double fy = tap(y, src->h, dst->h, y0);
            for (int x = 0; x < dst->w; ++x) {
                int x0 = 0;
                const double fx = tap(x, src->w, dst->w, x0);
                const int x1 = std::min(x0 + 1, src->w - 1), y1 = std::min(y0 + 1, src->h - 1);
                for (int shift = 0; shift < 32; shift += 8) {
                    auto c = [&](int px, int py) { return double(Channel(at(src, px, py), shift)); };
                    const double top = c(x0, y0) * (1 - fx) + c(x1, y0) * fx;
                    const double bottom = c(x0, y1) * (1 - fx) + c(x1, y1) * fx;
                    ASSERT_NEAR(Channel(at(dst, x, y), shift), top * (1 - fy) + bottom * fy, 1.5)
                        << size.first << "x" << size.second << " pixel " << x << "," << y << " channel " << shift / 8;
                }
            }
        }
        SDL_FreeSurface(dst);
    }
    SDL_FreeSurface(src);
}

// A fill of one colour is what copying a picture of that colour gives, on every path: tinted,
// faded, half transparent, opaque, clipped and partly outside.
TEST(SurfaceBlend, FillMatchesACopyOfAOneColourPicture)
{
    struct Case {
        const char* what;
        uint32_t colour;
        Uint8 r, g, b, a;
        SDL_Rect rect;
        bool clipped;
    };
    const Case cases[] = {
        {"opaque", 0xFF336699u, 255, 255, 255, 255, {1, 1, 9, 3}, false},
        {"tinted veil", 0xFFFFFFFFu, 0, 0, 0, 128, {0, 0, 11, 4}, false},
        {"half transparent, tinted", 0x80FF8040u, 200, 100, 50, 255, {2, 1, 5, 2}, false},
        {"faded to nothing", 0xFFFFFFFFu, 255, 255, 255, 0, {0, 0, 11, 4}, false},
        {"transparent colour", 0x00FFFFFFu, 255, 255, 255, 255, {0, 0, 11, 4}, false},
        {"clipped", 0xC0102030u, 255, 255, 255, 255, {0, 0, 11, 4}, true},
        {"partly outside", 0xFF00FF00u, 255, 255, 255, 200, {-3, -1, 8, 9}, false},
    };
    const SDL_Rect clip{3, 1, 5, 2};
    for (const Case& c : cases) {
        SDL_Surface* filled = SDL_CreateRGBSurfaceWithFormat(0, 11, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* copied = SDL_CreateRGBSurfaceWithFormat(0, 11, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, c.rect.w, c.rect.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(picture, nullptr, c.colour);
        for (SDL_Surface* s : {filled, copied})
            for (int i = 0; i < 44; ++i) static_cast<uint32_t*>(s->pixels)[i] = 0xFF204060u + uint32_t(i * 5);
        const SDL_Rect* within = c.clipped ? &clip : nullptr;
        engine::sdl::BlendFill(c.colour, filled, c.rect, within, c.r, c.g, c.b, c.a);
        BlendCopy(picture, copied, c.rect.x, c.rect.y, within, c.r, c.g, c.b, c.a, (c.colour >> 24) == 0xFF);
        for (int i = 0; i < 44; ++i)
            ASSERT_EQ(static_cast<uint32_t*>(filled->pixels)[i], static_cast<uint32_t*>(copied->pixels)[i])
                << c.what << " pixel " << i;
        for (SDL_Surface* s : {filled, copied, picture}) SDL_FreeSurface(s);
    }
    // A fill reaching far past the destination (an oversized veil) covers what it overlaps.
    SDL_Surface* huge = SDL_CreateRGBSurfaceWithFormat(0, 11, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(huge, nullptr, 0xFF000000u);
    engine::sdl::BlendFill(0xFF336699u, huge, {2, 1, 2000000000, 2000000000}, nullptr, 255, 255, 255, 255);
    for (int i = 0; i < 44; ++i)
        EXPECT_EQ(static_cast<uint32_t*>(huge->pixels)[i], i % 11 >= 2 && i >= 11 ? 0xFF336699u : 0xFF000000u) << i;
    SDL_FreeSurface(huge);
}

// Resampling: flat pictures stay flat at every size, the ends of a ramp stay its ends, a pixel
// halfway between two takes the mean of each channel (alpha too), and nothing is read outside
// the source (the sanitizers watch the last row and column).
TEST(SurfaceBlend, ScaleLinearKeepsFlatsAndEndsAndWeighsBetween)
{
    auto surface = [](int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888); };
    auto at = [](SDL_Surface* s, int x, int y) {
        return static_cast<uint32_t*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)];
    };
    struct Case {
        int sw, sh, dw, dh;
    };
    for (const Case c : {Case{1, 1, 7, 5}, Case{3, 2, 3, 2}, Case{5, 4, 2, 9}, Case{16, 16, 33, 3}}) {
        SDL_Surface* src = surface(c.sw, c.sh);
        SDL_Surface* dst = surface(c.dw, c.dh);
        SDL_FillRect(src, nullptr, 0x80336699u);
        ScaleLinear(src, dst);
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x)
                ASSERT_EQ(at(dst, x, y), 0x80336699u) << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh;
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
    }
    // A ramp of two pixels drawn four wide: its ends, then the quarter and three-quarter weights.
    SDL_Surface* ramp = surface(2, 1);
    static_cast<uint32_t*>(ramp->pixels)[0] = 0x00000000u;
    static_cast<uint32_t*>(ramp->pixels)[1] = 0xFFFFFFFFu;
    SDL_Surface* wide = surface(4, 1);
    ScaleLinear(ramp, wide);
    const int want[] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x)
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(Channel(at(wide, x, 0), shift), want[x], 1) << "pixel " << x << " channel " << shift / 8;
    SDL_FreeSurface(wide);
    // Halved: each pixel is the mean of the two it covers.
    SDL_Surface* pair = surface(1, 1);
    ScaleLinear(ramp, pair);
    for (int shift = 0; shift < 32; shift += 8) EXPECT_NEAR(Channel(at(pair, 0, 0), shift), 128, 1);
    SDL_FreeSurface(pair);
    SDL_FreeSurface(ramp);
}

TEST(SurfaceBlend, BlendScaledDrawsWhatAResizedCopyDrawsOnlyWhereAsked)
{
    auto surface = [](int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888); };
    // A soft blob with a colour ramp, as a glow picture is.
    SDL_Surface* src = surface(9, 7);
    for (int y = 0; y < src->h; ++y)
        for (int x = 0; x < src->w; ++x)
            static_cast<uint32_t*>(src->pixels)[y * (src->pitch / 4) + x] =
                (uint32_t(std::min(255, (x + y) * 24)) << 24) | (uint32_t(x * 28) << 16) | (uint32_t(y * 36) << 8) | 90;
    struct Case {
        const char* what;
        SDL_Rect to;
        bool clipped;
        SDL_Rect clip;
        Uint8 r, g, b, a;
    };
    const Case cases[] = {
        {"whole, inside", {3, 2, 27, 21}, false, {}, 255, 255, 255, 255},
        {"off the top-left corner", {-11, -5, 30, 22}, false, {}, 255, 255, 255, 255},
        {"off the bottom-right corner", {20, 25, 40, 30}, false, {}, 255, 255, 255, 255},
        {"clipped to a strip", {2, 1, 36, 28}, true, {9, 7, 5, 11}, 255, 255, 255, 255},
        {"clip beside it", {2, 1, 20, 20}, true, {30, 30, 4, 4}, 255, 255, 255, 255},
        {"tinted and faded", {0, 3, 19, 30}, true, {4, 0, 30, 20}, 200, 120, 40, 150},
    };
    for (const Case& c : cases) {
        SDL_Surface* want = surface(40, 36);
        SDL_Surface* got = surface(40, 36);
        SDL_FillRect(want, nullptr, 0xFF203040u);
        SDL_FillRect(got, nullptr, 0xFF203040u);
        SDL_Surface* sized = surface(c.to.w, c.to.h);
        ScaleLinear(src, sized);
        BlendCopy(sized, want, c.to.x, c.to.y, c.clipped ? &c.clip : nullptr, c.r, c.g, c.b, c.a);
        BlendScaled(src, got, c.to, c.clipped ? &c.clip : nullptr, c.r, c.g, c.b, c.a);
        for (int y = 0; y < want->h; ++y)
            for (int x = 0; x < want->w; ++x)
                ASSERT_EQ(static_cast<uint32_t*>(got->pixels)[y * (got->pitch / 4) + x],
                          static_cast<uint32_t*>(want->pixels)[y * (want->pitch / 4) + x])
                    << c.what << " at " << x << "," << y;
        SDL_FreeSurface(sized);
        SDL_FreeSurface(want);
        SDL_FreeSurface(got);
    }
    SDL_FreeSurface(src);
    // Only pictures drawn at least twice as wide and as tall are drawn this way.
    EXPECT_TRUE(DrawnResampled(256, 256, 750, 650));
    EXPECT_TRUE(DrawnResampled(10, 10, 20, 20));
    EXPECT_FALSE(DrawnResampled(10, 10, 19, 40)) << "not twice as wide";
    EXPECT_FALSE(DrawnResampled(128, 160, 62, 77)) << "a tile drawn smaller";
    EXPECT_FALSE(DrawnResampled(0, 0, 50, 50)) << "a picture of no size";
}

}  // namespace
