/*
 * Checks how PNG files are read, resized, saved and cached for drawing. The fixture writes its
 * pictures with libpng into a temporary folder, so that decoding can be compared with pixels known
 * in advance. The earlier tests go through PngFile alone: layouts, shrinking, growing, broken
 * files and saving. The later ones put a TextureCache on a small software renderer, some with
 * PicturePrefetch started first, and judge it mainly by the sizes, bytes and copies it reports.
 * PicturePrefetch is called without an object, so each test that starts it sees its requests taken
 * or clears them before it ends.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <png.h>

#include <unistd.h>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sdl/PicturePrefetch.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/SurfaceBlend.h"
#include "engine/sdl/TextureCache.h"

using engine::sdl::PngFile;

namespace {

namespace fs = std::filesystem;

// Pictures written with libpng in every layout the decoder has to turn into ARGB8888.
struct Layout {
    const char* name;
    int colourType;  // PNG_COLOR_TYPE_*
    // Bits a channel, 8 or 16. Write repeats each byte for 16, so the source values stay 8-bit
    // either way.
    int depth;
    bool interlaced;
    bool transparentColour;  // a tRNS chunk
};

// Gives each test a folder of its own and the means to write PNG files into it and to read
// surfaces back as plain ARGB values.
class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name together keep tests that run at the same time in
        // separate processes out of each other's files.
        dir_ = fs::temp_directory_path() / ("mahjong-png-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that died before TearDown may have left a folder of
        // this name; its files must not be mistaken for this test's.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Writes `argb` (w x h) in `layout`; the layout must be able to hold the pixels given.
    std::string Write(const std::string& name, const Layout& layout, int w, int h, const std::vector<uint32_t>& argb)
    {
        std::string file = Path(name);
        FILE* f = std::fopen(file.c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports an error by jumping back here, where setjmp then returns non-zero. Both
        // branches go on to the clean-up below, so a failed write is recorded as a test failure
        // and the file is still closed.
        if (setjmp(png_jmpbuf(png))) {
            ADD_FAILURE() << "libpng could not write " << file;
        } else {
            png_init_io(png, f);
            png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), layout.depth, layout.colourType,
                         layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                         PNG_FILTER_TYPE_DEFAULT);
            // Each distinct colour gets one entry, in the order it first appears, and its place is
            // the index written for its pixels. Alpha is ignored, and an index is one byte, so a
            // picture may hold at most 256 colours.
            std::vector<png_color> palette;
            if (layout.colourType == PNG_COLOR_TYPE_PALETTE) {
                for (uint32_t p : argb) {
                    png_color c{png_byte(p >> 16), png_byte(p >> 8), png_byte(p)};
                    bool known = false;
                    for (auto& q : palette) known |= q.red == c.red && q.green == c.green && q.blue == c.blue;
                    if (!known) palette.push_back(c);
                }
                png_set_PLTE(png, info, palette.data(), int(palette.size()));
            }
            // For grey and RGB files libpng takes the key colour and not this table; the table
            // would count for a palette file, where it would make entry 0 transparent.
            png_byte alphas[1] = {0};
            png_color_16 key{};  // the transparent colour: black
            if (layout.transparentColour) png_set_tRNS(png, info, alphas, 1, &key);
            // Writes out the header chunks, so the size, palette and transparency must have been
            // set by now.
            png_write_info(png, info);
            // Seven passes for an Adam7 file, one for any other.
            int passes = png_set_interlace_handling(png);
            // The rows are built in full before any is written, because an interlaced file needs
            // them again in each pass.
            std::vector<std::vector<png_byte>> rows(static_cast<size_t>(h));
            for (int y = 0; y < h; ++y) {
                auto& row = rows[size_t(y)];
                for (int x = 0; x < w; ++x) {
                    uint32_t p = argb[size_t(y * w + x)];
                    png_byte a = png_byte(p >> 24), r = png_byte(p >> 16), g = png_byte(p >> 8), b = png_byte(p);
                    // Repeating the byte gives the exact 16-bit equivalent: 20 becomes 0x1414,
                    // which is 5140 or 20 * 257, and comes back as 20 when reduced to 8 bits.
                    auto put = [&](png_byte v) {
                        row.push_back(v);
                        if (layout.depth == 16) row.push_back(v);  // v * 257
                    };
                    switch (layout.colourType) {
                        case PNG_COLOR_TYPE_PALETTE:
                            // No colour is in the palette twice, so exactly one index is added for
                            // each pixel; a duplicate would make the row too long.
                            for (size_t i = 0; i < palette.size(); ++i)
                                if (palette[i].red == r && palette[i].green == g && palette[i].blue == b)
                                    row.push_back(png_byte(i));
                            break;
                        case PNG_COLOR_TYPE_GRAY:
                            // Only red is stored, so the pixels given must be grey or the other
                            // two channels are lost.
                            put(r);
                            break;
                        case PNG_COLOR_TYPE_GRAY_ALPHA:
                            put(r), put(a);
                            break;
                        case PNG_COLOR_TYPE_RGB:
                            put(r), put(g), put(b);
                            break;
                        default:
                            put(r), put(g), put(b), put(a);
                            break;
                    }
                }
            }
            // libpng picks the pixels that belong to a pass out of full rows, so each pass is
            // handed the whole picture.
            for (int pass = 0; pass < passes; ++pass)
                for (auto& row : rows) png_write_row(png, row.data());
            png_write_end(png, nullptr);
        }
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return file;
    }

    // An opaque picture of one colour.
    std::string Flat(const std::string& name, int w, int h, uint32_t argb)
    {
        // The RGB layout drops alpha, so a colour given here should start with 0xFF if it is to be
        // compared with what is read back.
        return Write(name, {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false}, w, h,
                     std::vector<uint32_t>(size_t(w * h), argb));
    }

    // Copies the pixels out row by row, without any padding, so that two surfaces can be compared
    // as vectors. The pitch is in bytes, hence the step through uint8_t before the cast; the
    // surface must have 32-bit pixels.
    static std::vector<uint32_t> Pixels(SDL_Surface* s)
    {
        std::vector<uint32_t> out;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                out.push_back(
                    reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x]);
        return out;
    }

    fs::path dir_;
};

// A software renderer on a small surface, for a texture cache of software frames.
struct SoftwareRenderer {
    // Must stay declared before the renderer, which is made from it: members are initialised in
    // the order they are declared. The destructor goes the other way round.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ~SoftwareRenderer()
    {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
};

// One 8-bit channel of an ARGB value: shift 24 for alpha, 16 for red, 8 for green and 0 for blue.
int Channel(uint32_t p, int shift)
{
    return int((p >> shift) & 0xFF);
}

TEST_F(PngFileTest, EveryLayoutComesOutAsTheSameArgbPixels)
{
    // Greys, so that every layout can hold them; black is the transparent colour of tRNS files.
    const int w = 5, h = 3;
    std::vector<uint32_t> grey, clear;
    for (int i = 0; i < w * h; ++i) {
        uint32_t v = uint32_t(20 + i * 15);
        grey.push_back(0xFF000000u | v << 16 | v << 8 | v);
        // Every third pixel is about half transparent, so an alpha channel that is lost or put in
        // the wrong place shows up.
        uint32_t a = i % 3 == 0 ? 0x80u : 0xFFu;
        clear.push_back(a << 24 | v << 16 | v << 8 | v);
    }
    std::vector<uint32_t> keyed = grey;
    // The greys run from 20 to 230, so this is the one pixel that matches the black key.
    keyed[4] = 0xFF000000u;  // black: transparent once tRNS says so
    struct Case {
        Layout layout;
        const std::vector<uint32_t>* written;
        bool alpha;
    } cases[] = {
        {{"rgba", PNG_COLOR_TYPE_RGBA, 8, false, false}, &clear, true},
        {{"rgb", PNG_COLOR_TYPE_RGB, 8, false, false}, &grey, false},
        {{"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false}, &grey, false},
        {{"rgba16", PNG_COLOR_TYPE_RGBA, 16, false, false}, &clear, true},
        {{"grey", PNG_COLOR_TYPE_GRAY, 8, false, false}, &grey, false},
        {{"grey-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false}, &clear, true},
        {{"palette", PNG_COLOR_TYPE_PALETTE, 8, false, false}, &grey, false},
        {{"rgb-interlaced", PNG_COLOR_TYPE_RGB, 8, true, false}, &grey, false},
        {{"rgba-interlaced", PNG_COLOR_TYPE_RGBA, 8, true, false}, &clear, true},
        {{"rgb-keyed", PNG_COLOR_TYPE_RGB, 8, false, true}, &keyed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.name);
        std::string file = Write(std::string(c.layout.name) + ".png", c.layout, w, h, *c.written);
        PngFile::Info info;
        std::string error;
        // Whether there is alpha has to be known from the header chunks too: the keyed file is
        // plain RGB, and only its tRNS chunk makes it transparent.
        ASSERT_TRUE(PngFile::ReadInfo(file, info, error)) << error;
        EXPECT_EQ(info.width, w);
        EXPECT_EQ(info.height, h);
        EXPECT_EQ(info.alpha, c.alpha);
        // A size of 0 x 0 asks for the picture at its own size.
        PngFile::Picture p = PngFile::Load(file, 0, 0, error);
        ASSERT_NE(p.surface, nullptr) << error;
        EXPECT_EQ(p.surface->format->format, SDL_PIXELFORMAT_ARGB8888);
        std::vector<uint32_t> want = *c.written;
        // The key turns opaque black, 0xFF000000, into 0; its neighbours keep their full alpha.
        if (c.layout.transparentColour) want[4] = 0;
        EXPECT_EQ(Pixels(p.surface), want);
        EXPECT_EQ(p.opaque, !c.alpha);
        SDL_FreeSurface(p.surface);
    }
}

TEST_F(PngFileTest, ShrinkingAveragesTheAreaEachPixelCovers)
{
    // A 2 x 2 checker of red and blue averages to purple at half size; at a size that does not
    // divide evenly every pixel is still purple, as each one covers equal shares of both.
    const int n = 60;
    std::vector<uint32_t> checker;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) checker.push_back(((x + y) % 2) ? 0xFFFF0000u : 0xFF0000FFu);
    std::string file = Write("checker.png", {"rgba", PNG_COLOR_TYPE_RGBA, 8, false, false}, n, n, checker);
    // 30 and 20 take whole blocks of 2 x 2 and 3 x 3 pixels, while 7 takes about 8.57 a side and
    // so has to split pixels. A 3 x 3 block holds five pixels of one colour and four of the other,
    // so a channel averages about 142 or 113; that is why the check below allows 20 either way.
    for (int size : {30, 20, 7}) {
        SCOPED_TRACE(size);
        std::string error;
        PngFile::Picture p = PngFile::Load(file, size, size, error);
        ASSERT_NE(p.surface, nullptr) << error;
        EXPECT_EQ(p.surface->w, size);
        EXPECT_EQ(p.surface->h, size);
        // The file has an alpha channel but each pixel in it is 255: opaque is decided by the
        // pixels read, not by the layout.
        EXPECT_TRUE(p.opaque);
        for (uint32_t px : Pixels(p.surface)) {
            EXPECT_EQ(Channel(px, 24), 255);
            EXPECT_NEAR(Channel(px, 16), 128, 20);
            EXPECT_EQ(Channel(px, 8), 0);
            EXPECT_NEAR(Channel(px, 0), 128, 20);
        }
        SDL_FreeSurface(p.surface);
    }
}

TEST_F(PngFileTest, TransparentPixelsDoNotDarkenTheEdgeTheyBorder)
{
    // Transparent black on the left, opaque white on the right: the pixel that straddles the
    // edge is half transparent and still white, not grey.
    const int w = 6, h = 2;
    std::vector<uint32_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px.push_back(x < 3 ? 0x00000000u : 0xFFFFFFFFu);
    std::string file = Write("edge.png", {"rgba", PNG_COLOR_TYPE_RGBA, 8, false, false}, w, h, px);
    std::string error;
    // Each result pixel covers 2 x 2 source pixels. The middle one takes two transparent and two
    // white, so its alpha is 255 / 2, about 128. Its colour must be weighted by alpha to stay
    // white; a plain average would mix in the hidden black and give grey.
    PngFile::Picture p = PngFile::Load(file, 3, 1, error);
    ASSERT_NE(p.surface, nullptr) << error;
    std::vector<uint32_t> got = Pixels(p.surface);
    EXPECT_EQ(got[0], 0u);
    EXPECT_NEAR(Channel(got[1], 24), 128, 1);
    EXPECT_EQ(got[1] & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(got[2], 0xFFFFFFFFu);
    EXPECT_FALSE(p.opaque);
    SDL_FreeSurface(p.surface);
}

TEST_F(PngFileTest, InterlacedAndLargerSizesAreResizedFromTheWholePicture)
{
    const int n = 16;
    std::vector<uint32_t> px(size_t(n * n), 0xFF336699u);
    std::string file = Write("flat.png", {"rgb-interlaced", PNG_COLOR_TYPE_RGB, 8, true, false}, n, n, px);
    // One size shrinks the picture and one grows it by 2.5. Averaging or blending equal pixels
    // must give back exactly the same value, so no rounding error is allowed for.
    for (int size : {8, 40}) {
        SCOPED_TRACE(size);
        std::string error;
        PngFile::Picture p = PngFile::Load(file, size, size, error);
        ASSERT_NE(p.surface, nullptr) << error;
        EXPECT_EQ(p.surface->w, size);
        for (uint32_t q : Pixels(p.surface)) EXPECT_EQ(q, 0xFF336699u);
        EXPECT_TRUE(p.opaque);
        SDL_FreeSurface(p.surface);
    }
}

// A picture drawn larger than its file is resampled as its rows are read: the same pixels as the
// whole picture resampled at once, for sizes larger both ways and larger one way only.
TEST_F(PngFileTest, LargerSizesReadRowByRowMatchTheWholePictureResampled)
{
    // The ramps keep each channel within its byte: alpha reaches 8 * 28 = 224, red 6 * 36 = 216
    // and green 8 * 6 * 5 = 240. Channels that change differently along x and y reveal swapped
    // axes or rows out of step.
    const int w = 9, h = 7;
    std::vector<uint32_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back(uint32_t(((x * 28) << 24) | ((y * 36) << 16) | ((x * y * 5) << 8) | 0x40u));
    std::string file = Write("ramp.png", {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}, w, h, px);
    std::string error;
    PngFile::Picture whole = PngFile::Load(file, 0, 0, error);
    ASSERT_NE(whole.surface, nullptr) << error;
    // Larger both ways, then wider but shorter (7 rows to 5), then taller at the same width.
    for (auto [dw, dh] : {std::pair{23, 31}, std::pair{40, 5}, std::pair{9, 20}}) {
        SCOPED_TRACE(std::to_string(dw) + "x" + std::to_string(dh));
        PngFile::Picture grown = PngFile::Load(file, dw, dh, error);
        ASSERT_NE(grown.surface, nullptr) << error;
        SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_ARGB8888);
        engine::sdl::ScaleLinear(whole.surface, want);
        // Equal to the last bit, so a change to the arithmetic of either ScaleLinear or the
        // row-by-row path has to be made in both.
        EXPECT_EQ(Pixels(grown.surface), Pixels(want));
        EXPECT_FALSE(grown.opaque);
        SDL_FreeSurface(want);
        SDL_FreeSurface(grown.surface);
    }
    SDL_FreeSurface(whole.surface);
}

TEST_F(PngFileTest, UnreadableFilesAreRefusedWithTheirName)
{
    std::vector<uint32_t> px(64 * 64, 0xFF102030u);
    std::string good = Write("good.png", {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false}, 64, 64, px);
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto make = [&](const std::string& name, const std::string& content) {
        std::ofstream(Path(name), std::ios::binary) << content;
        return Path(name);
    };
    // A header that claims a 20000 x 20000 picture, past the largest side accepted, with its
    // checksum made right so that it is the size that is refused.
    std::string huge = bytes.substr(0, 33);
    // In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, high byte first:
    // 0x00004E20 is 20000. The 33 bytes kept are the 8 of the signature and the 25 of the header
    // chunk.
    for (int i : {16, 20})
        huge[size_t(i)] = 0, huge[size_t(i + 1)] = 0, huge[size_t(i + 2)] = 0x4E, huge[size_t(i + 3)] = 0x20;
    uint32_t crc = 0xFFFFFFFFu;
    // The checksum covers the chunk's type and data, bytes 12 to 28, but not its length. The
    // bracket with 0u makes a mask of all ones when the low bit is set and zero otherwise, which
    // saves a branch.
    for (int i = 12; i < 29; ++i) {
        crc ^= uint8_t(huge[size_t(i)]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    // Stored high byte first in bytes 29 to 32, right after the data it covers.
    for (int k = 0; k < 4; ++k) huge[size_t(29 + k)] = char(crc >> (24 - 8 * k));
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"missing", Path("nothing-here.png")},
        {"empty", make("empty.png", "")},
        {"not a PNG", make("text.png", "just some words, not a picture")},
        {"cut in the header", make("header.png", bytes.substr(0, 20))},
        {"cut in the pixels", make("pixels.png", bytes.substr(0, bytes.size() / 2))},
        {"too large", make("huge.png", huge + bytes.substr(33))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        PngFile::Picture p = PngFile::Load(c.file, 0, 0, error);
        EXPECT_EQ(p.surface, nullptr);
        EXPECT_NE(error.find(fs::path(c.file).filename().string()), std::string::npos) << error;
        // Emptied so that the check after the resizing load sees that load's own message, not the
        // one left by the first.
        error.clear();
        p = PngFile::Load(c.file, 8, 8, error);
        EXPECT_EQ(p.surface, nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(PngFileTest, SavedPicturesReadBackTheSame)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 7, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* p = static_cast<uint32_t*>(s->pixels);
    // Pixel 0 has alpha 0 but green 200, so saving and loading must keep the colour under full
    // transparency. The other channels stay within a byte, alpha ending at 27 * 9 = 243. Indexing
    // the pixels as one run relies on rows of 7 * 4 = 28 bytes without padding.
    for (int i = 0; i < 7 * 4; ++i)
        p[i] = uint32_t(i * 9) << 24 | uint32_t(i * 7) << 16 | uint32_t(200 - i) << 8 | uint32_t(i);
    std::string error;
    ASSERT_TRUE(PngFile::Save(s, Path("saved.png"), error)) << error;
    PngFile::Picture back = PngFile::Load(Path("saved.png"), 0, 0, error);
    ASSERT_NE(back.surface, nullptr) << error;
    EXPECT_EQ(Pixels(back.surface), Pixels(s));
    SDL_FreeSurface(back.surface);

    // Saving does not create missing folders; it fails and names the file.
    EXPECT_FALSE(PngFile::Save(s, Path("no/such/folder/saved.png"), error));
    EXPECT_NE(error.find("saved.png"), std::string::npos) << error;
    SDL_FreeSurface(s);
}

TEST_F(PngFileTest, ABackdropDrawnSmallerNeverHoldsItsFullSizePixels)
{
    std::string file = Flat("backdrop.png", 200, 300, 0xFF448844u);
    SoftwareRenderer software;
    {
        // The inner block ends the cache before the renderer it was built on.
        engine::sdl::TextureCache cache(software.renderer);
        cache.KeepPixels(true);
        const auto& info = cache.Info(file);
        EXPECT_TRUE(info.loaded);
        EXPECT_EQ(info.width, 200);
        EXPECT_TRUE(info.opaque);
        EXPECT_EQ(cache.bytes(), 0u) << "only the header is read for its size";
        const auto& half = cache.Scaled(file, 100, 150);
        ASSERT_TRUE(half.loaded);
        ASSERT_NE(half.pixels, nullptr);
        EXPECT_EQ(Pixels(half.pixels)[0], 0xFF448844u);
        // 60000 bytes for the half-size copy; the full picture would have added 240000.
        EXPECT_EQ(cache.bytes(), size_t(100 * 150 * 4));
        // Drawn at its own size after all: read whole then.
        const auto& whole = cache.Get(file);
        ASSERT_NE(whole.pixels, nullptr);
        EXPECT_EQ(whole.pixels->w, 200);
    }
}

TEST_F(PngFileTest, SizesOfOnePictureReadAheadForANewScreenHoldNoSource)
{
    std::string file = Flat("face.png", 128, 160, 0xFF996633u);
    SoftwareRenderer software;
    {
        engine::sdl::TextureCache cache(software.renderer);
        cache.KeepPixels(true);
        // One face on a board whose layers stand at slightly different scales.
        const int sizes[][2] = {{62, 77}, {61, 77}, {62, 78}};
        std::vector<engine::sdl::PicturePrefetch::Request> ahead;
        for (const auto& size : sizes) ahead.push_back({file, size[0], size[1]});
        engine::sdl::PicturePrefetch::Start(ahead);
        // The later frames ask for the same three sizes again and must be served from the copies
        // held, or the count of resized copies below would pass 3.
        for (int frame = 0; frame < 3; ++frame)
            for (const auto& size : sizes) {
                const auto& e = cache.Scaled(file, size[0], size[1]);
                ASSERT_NE(e.pixels, nullptr);
                EXPECT_EQ(e.pixels->w, size[0]);
                EXPECT_EQ(Pixels(e.pixels)[0], 0xFF996633u);
            }
        engine::sdl::PicturePrefetch::Clear();
        EXPECT_EQ(cache.resized(), 3u);
        EXPECT_EQ(cache.bytes(), size_t((62 * 77 + 61 * 77 + 62 * 78) * 4)) << "no full-size pixels held";
        // A size nobody read ahead (the face starts to pulse) makes and keeps the source.
        ASSERT_NE(cache.Scaled(file, 66, 82).pixels, nullptr);
        // The three sizes, the new 66 x 82 one and the 128 x 160 source: 40199 pixels, or 160796
        // bytes.
        EXPECT_EQ(cache.bytes(), size_t((62 * 77 + 61 * 77 + 62 * 78 + 66 * 82 + 128 * 160) * 4));
    }
}

TEST_F(PngFileTest, APictureDrawnMuchLargerIsReadAheadAndHeldAtItsOwnSize)
{
    std::vector<uint32_t> soft;
    // The alpha changes from pixel to pixel, so the picture is neither opaque nor of one colour.
    for (int i = 0; i < 40 * 30; ++i) soft.push_back((uint32_t(i % 251) << 24) | 0xFFE0A0u);
    std::string file = Write("glow.png", {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}, 40, 30, soft);
    std::string error;
    struct Case {
        int w, h;
        int wantW, wantH;
    };
    // Twice as wide and tall or more: its own size; anything less: the size asked for.
    for (const Case c : {Case{120, 90, 40, 30}, Case{80, 60, 40, 30}, Case{79, 60, 79, 60}, Case{20, 15, 20, 15}}) {
        // Both sides must reach twice the file's: 80 x 60 is exactly double and stays 40 x 30,
        // while 79 x 60 falls one pixel short in width and is resized.
        PngFile::Picture p = PngFile::LoadForDrawing(file, c.w, c.h, error);
        ASSERT_NE(p.surface, nullptr) << error;
        EXPECT_EQ(p.surface->w, c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(p.surface->h, c.wantH) << c.w << "x" << c.h;
        SDL_FreeSurface(p.surface);
    }
    PngFile::Picture stretched = PngFile::Load(file, 120, 90, error);
    ASSERT_NE(stretched.surface, nullptr);
    EXPECT_EQ(stretched.surface->w, 120) << "a plain load still stretches";
    SDL_FreeSurface(stretched.surface);

    SoftwareRenderer software;
    {
        engine::sdl::TextureCache cache(software.renderer);
        cache.KeepPixels(true);
        // Asks for the same file and size as the Source call below, which is what lets that call
        // take the copy read ahead.
        engine::sdl::PicturePrefetch::Start({{file, 120, 90}});
        const auto& source = cache.Source(file, 120, 90);
        ASSERT_NE(source.pixels, nullptr);
        EXPECT_EQ(source.pixels->w, 40);
        EXPECT_FALSE(engine::sdl::PicturePrefetch::Pending()) << "the copy read ahead was taken";
        EXPECT_EQ(Pixels(source.pixels), soft);
        // Drawn small elsewhere too (a glow behind a button) its source stays for the large one.
        ASSERT_NE(cache.Scaled(file, 20, 15).pixels, nullptr);
        EXPECT_NE(cache.Info(file).pixels, nullptr);
        // 1200 + 300 pixels make 6000 bytes; a 120 x 90 copy alone would be 43200.
        EXPECT_EQ(cache.bytes(), size_t((40 * 30 + 20 * 15) * 4)) << "no stretched copy held";
    }
}

TEST_F(PngFileTest, AnAnimationDrawingAPictureAtEverySizeKeepsOnlyAFewOfThem)
{
    std::string file = Flat("tile.png", 64, 80, 0xFF336699u);
    SoftwareRenderer software;
    {
        engine::sdl::TextureCache cache(software.renderer);
        cache.KeepPixels(true);
        // A tile popping when tapped: a new size in every frame, again and again.
        for (int round = 0; round < 5; ++round)
            for (int step = 0; step < 12; ++step) {
                // Twelve sizes, from 40 x 50 to 51 x 61, asked for five times over. The largest
                // serves as the upper limit for each kept copy in the byte check below.
                const auto& e = cache.Scaled(file, 40 + step, 50 + step);
                ASSERT_TRUE(e.loaded);
                ASSERT_NE(e.pixels, nullptr);
                EXPECT_EQ(e.pixels->w, 40 + step);
                EXPECT_EQ(Pixels(e.pixels)[0], 0xFF336699u);
            }
        EXPECT_LE(cache.resized(), engine::sdl::TextureCache::kSizesKept);
        // The source and the few sizes kept, not sixty copies.
        EXPECT_LE(cache.bytes(), size_t(64 * 80 * 4) + engine::sdl::TextureCache::kSizesKept * 51 * 61 * 4);
    }
}

// On a phone's screen a backdrop and a veil resized to it are more than the bound on resized
// copies: the bound lets go of what the frame no longer draws, never of what it draws.
TEST_F(PngFileTest, PastTheBoundOnlyCopiesTheFrameNoLongerDrawsAreDropped)
{
    using engine::sdl::TextureCache;
    std::string backdrop = Flat("backdrop.png", 16, 16, 0xFF448844u);
    std::string veil = Flat("veil.png", 16, 16, 0xFF000000u);
    std::string button = Flat("button.png", 38, 15, 0xFF22AA22u);
    const int big = 1500;  // 9 MB a copy: two of them pass the bound
    // Stops the build if the bound is ever raised past these two copies, as the test would then
    // pass without reaching it.
    static_assert(2 * size_t(big) * big * 4 > TextureCache::kMaxScaledBytes);
    SoftwareRenderer software;
    TextureCache cache(software.renderer);
    cache.KeepPixels(true);
    auto frame = [&](int size, int pulse) {
        // Marks the start of a frame, which is how the cache can tell copies drawn now from those
        // left over.
        cache.NextFrame();
        for (const std::string* file : {&backdrop, &veil}) {
            const auto& e = cache.Scaled(*file, size, size);
            ASSERT_TRUE(e.loaded);
            ASSERT_NE(e.pixels, nullptr);
        }
        ASSERT_TRUE(cache.Scaled(button, 380 + pulse, 150 + pulse).loaded);  // a pulsing button
    };
    // The pulse makes a new size in every frame; the backdrop and the veil are made once.
    for (int pulse = 0; pulse < 20; ++pulse) frame(big, pulse % 8);
    // sizesMade counts the copies made, not those held, so a backdrop dropped and made again
    // during the twenty frames would show here as 2 or more.
    EXPECT_EQ(cache.Info(backdrop).sizesMade, 1);
    EXPECT_EQ(cache.Info(veil).sizesMade, 1);
    // The backdrop, the veil and the few button sizes allowed for one picture.
    EXPECT_LE(cache.resized(), 2 + TextureCache::kSizesKept);

    // A new layout: the copies at the old size are no longer drawn and go.
    frame(big - 100, 0);
    EXPECT_EQ(cache.Info(backdrop).sizesMade, 2);
    EXPECT_LE(cache.resized(), 2 + TextureCache::kSizesKept);
    EXPECT_LE(cache.bytes(), 2 * size_t(big - 100) * (big - 100) * 4 + TextureCache::kMaxScaledBytes);
}

}  // namespace
