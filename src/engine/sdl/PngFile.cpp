#include "engine/sdl/PngFile.h"

#include "engine/sdl/SurfaceBlend.h"

#include <SDL.h>
#include <png.h>

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine::sdl {

namespace {

// libpng reports errors by a long jump back to the setjmp of the call that started the work.
// Everything with a destructor lives outside the guarded calls, so the jump skips none.
struct Reader {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[200] = "";
    int width = 0, height = 0;
    bool alpha = false;
    int passes = 1;

    // Handles a Reader at any stage of opening, so the early returns in Open, ReadInfo and Load
    // need no cleanup for the file or the libpng structures.
    ~Reader()
    {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

// The text is copied into the Reader before the jump, cut to 199 characters if longer. libpng
// requires that an error handler does not return.
void OnError(png_structp png, png_const_charp message)
{
    auto* r = static_cast<Reader*>(png_get_error_ptr(png));
    std::snprintf(r->message, sizeof r->message, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}  // a warning leaves a readable picture

// Reads the header and sets the transformations that turn any PNG into 8-bit B, G, R, A bytes:
// little-endian ARGB8888 words.
void ReadHeader(Reader& r)
{
    // A picture wider or higher than kMaxSide fails while its header is read, before a surface is
    // made for it.
    png_set_user_limits(r.png, PngFile::kMaxSide, PngFile::kMaxSide);
    png_init_io(r.png, r.file);
    // Open has already consumed the 8 signature bytes, so libpng must not look for them again.
    png_set_sig_bytes(r.png, 8);
    png_read_info(r.png, r.info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(r.png, r.info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    const bool transparentColour = png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
    r.width = int(w);
    r.height = int(h);
    // Transparency can come from an alpha channel or from a tRNS chunk, which palette, grey and
    // RGB pictures may carry.
    r.alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || transparentColour;
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
    if (transparentColour) png_set_tRNS_to_alpha(r.png);
    if (depth == 16) png_set_strip_16(r.png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
    png_set_bgr(r.png);
    // Pictures without alpha get a fourth byte of 255. A 4-bit grey pixel, for example, is widened
    // to 8 bits, copied to three channels and then filled up to four bytes.
    if (!r.alpha) png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
    // Has to be asked before the update below; it answers 7 for an interlaced picture and 1
    // otherwise.
    r.passes = png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    // The row steps count on four bytes a pixel; any other layout would run past their buffers or
    // misread the pixels.
    if (png_get_rowbytes(r.png, r.info) != size_t(w) * 4) png_error(r.png, "unexpected row layout");
}

// Opens `file` and checks its signature; false with `error` set when it is not a PNG.
bool Open(Reader& r, const std::string& file, std::string& error)
{
    r.file = std::fopen(file.c_str(), "rb");
    if (!r.file) {
        error = "cannot open " + file + ": " + std::strerror(errno);
        return false;
    }
    png_byte signature[8];
    if (std::fread(signature, 1, 8, r.file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        error = file + " is not a PNG file";
        return false;
    }
    // libpng keeps the address of `r` for OnError, so the Reader must stay where it is until it is
    // destroyed.
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, OnError, OnWarning);
    if (r.png) r.info = png_create_info_struct(r.png);
    if (!r.png || !r.info) {
        error = "out of memory reading " + file;
        return false;
    }
    return true;
}

// The jump target is valid only while this call is running, so each step is run from inside it and
// sets its own target. A step should hold no object with a destructor, because the jump would skip
// it.
bool Guarded(Reader& r, void (*step)(Reader&, void*), void* context)
{
    if (setjmp(png_jmpbuf(r.png))) return false;
    step(r, context);
    return true;
}

struct HeaderStep {
    static void Run(Reader& r, void*) { ReadHeader(r); }
};

// Rows straight into a surface of the picture's own size.
struct WholeRows {
    SDL_Surface* target;
    // Each pass of an interlaced picture fills in more pixels of the same rows, so the surface has
    // to keep its contents between passes.
    static void Run(Reader& r, void* context)
    {
        SDL_Surface* s = static_cast<WholeRows*>(context)->target;
        for (int pass = 0; pass < r.passes; ++pass)
            for (int y = 0; y < r.height; ++y)
                png_read_row(r.png, static_cast<png_bytep>(s->pixels) + y * s->pitch, nullptr);
        png_read_end(r.png, nullptr);
    }
};

// A picture drawn larger than its file (a backdrop on a bigger screen, a glow spread wide): read a
// row at a time and resampled as the rows come, so its full-size pixels are never all held.
struct GrownRows {
    SDL_Surface* target;
    const LinearRows* scale;
    uint32_t* rows[2];  // the last two source rows read
    uint32_t* work;
    static void Run(Reader& r, void* context)
    {
        GrownRows& g = *static_cast<GrownRows*>(context);
        SDL_Surface* s = g.target;
        int read = 0;  // source rows read; the last is in rows[1], the one before in rows[0]
        auto next = [&] {
            std::swap(g.rows[0], g.rows[1]);
            png_read_row(r.png, reinterpret_cast<png_bytep>(g.rows[1]), nullptr);
            ++read;
        };
        for (int y = 0; y < s->h; ++y) {
            const int above = g.scale->Above(y), last = g.scale->Weight(y) ? above + 1 : above;
            while (read <= last) next();
            const uint32_t* a = above == read - 1 ? g.rows[1] : g.rows[0];
            g.scale->Row(y, a, g.rows[1], g.work,
                         reinterpret_cast<uint32_t*>(static_cast<Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch)));
        }
        while (read < r.height) next();
        png_read_end(r.png, nullptr);
    }
};

// Where one source column or row lands in the smaller picture: the first cell it covers and the
// share of a cell it gives to it and to the next one. Shares are in cells, so a cell's shares in
// both directions multiply to its weights, which add up to 1.
struct Spread {
    std::vector<int> first;
    std::vector<float> share0, share1;

    // Needs `to` no larger than `from`, so that a source item spans at most two cells. From 3 to 2
    // the step is 0.667: item 0 gives 0.667 to cell 0, item 1 gives 0.333 to each cell, and item 2
    // gives 0.667 to cell 1.
    Spread(int from, int to) : first(size_t(from)), share0(size_t(from)), share1(size_t(from))
    {
        const double step = double(to) / double(from);
        for (int i = 0; i < from; ++i) {
            double start = i * step, end = (i + 1) * step;
            // The limit keeps a start rounded up to `to` inside the last cell.
            int cell = std::min(int(start), to - 1);
            first[size_t(i)] = cell;
            // The last cell takes the whole remainder, so no share points past the edge.
            if (end <= cell + 1 || cell + 1 >= to) {
                share0[size_t(i)] = float(end - start);
                share1[size_t(i)] = 0;
            } else {
                share0[size_t(i)] = float(cell + 1 - start);
                share1[size_t(i)] = float(end - (cell + 1));
            }
        }
    }
};

// Rows averaged down into a smaller surface as they arrive: a source row is spread across the
// columns of `line`, then into the one or two target rows it covers. Colours are weighted by
// their alpha, so transparent pixels do not darken the edges they border.
struct ShrunkRows {
    SDL_Surface* target;
    png_bytep source;  // one source row
    float* line;       // one source row spread over the target columns, 4 floats a pixel
    float* rows[2];    // the target row being filled and the next one
    bool opaque;

    // An accumulator pixel holds alpha, then red, green and blue each multiplied by alpha;
    // dividing by the alpha sum restores the colour. Half opaque red and half transparent gives
    // 127.5 and 32512.5, so red comes back as 255 with alpha 128.
    static void Emit(SDL_Surface* s, int y, const float* acc, bool& opaque)
    {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x, acc += 4) {
            float a = acc[0];
            // Nothing visible landed here, and dividing by zero is avoided.
            if (a <= 0.0f) {
                out[x] = 0;
                opaque = false;
                continue;
            }
            auto channel = [&](float v) { return Uint32(std::min(255.0f, v / a + 0.5f)); };
            Uint32 alpha = std::min<Uint32>(255, Uint32(a + 0.5f));
            if (alpha != 255) opaque = false;
            out[x] = (alpha << 24) | (channel(acc[1]) << 16) | (channel(acc[2]) << 8) | channel(acc[3]);
        }
    }

    // Bundles what Run needs behind Guarded's single context pointer; the objects themselves live
    // in Load.
    struct Plan {
        const Spread* across;
        const Spread* down;
        ShrunkRows* rows;
    };

    static void Run(Reader& r, void* context)
    {
        Plan& plan = *static_cast<Plan*>(context);
        ShrunkRows& k = *plan.rows;
        SDL_Surface* s = k.target;
        const size_t floats = size_t(s->w) * 4;
        int current = 0;  // the target row rows[0] belongs to
        for (int y = 0; y < r.height; ++y) {
            png_read_row(r.png, k.source, nullptr);
            std::memset(k.line, 0, floats * sizeof(float));
            for (int x = 0; x < r.width; ++x) {
                const png_byte* p = k.source + size_t(x) * 4;  // B, G, R, A
                float a = p[3];
                if (a == 0) continue;
                float pr = p[2] * a, pg = p[1] * a, pb = p[0] * a;
                int cell = plan.across->first[size_t(x)];
                float w0 = plan.across->share0[size_t(x)], w1 = plan.across->share1[size_t(x)];
                float* d = k.line + size_t(cell) * 4;
                d[0] += a * w0, d[1] += pr * w0, d[2] += pg * w0, d[3] += pb * w0;
                // The test also guards the buffer end, since Spread gives the last column a second
                // share of 0.
                if (w1 > 0) d[4] += a * w1, d[5] += pr * w1, d[6] += pg * w1, d[7] += pb * w1;
            }
            int row = plan.down->first[size_t(y)];
            // A target row is finished once a source row starts in a later one. The next row,
            // already partly filled, moves up, and the buffer just written out is cleared to take
            // its place.
            while (row > current) {  // the rows above are complete
                Emit(s, current, k.rows[0], k.opaque);
                std::swap(k.rows[0], k.rows[1]);
                std::memset(k.rows[1], 0, floats * sizeof(float));
                ++current;
            }
            float h0 = plan.down->share0[size_t(y)], h1 = plan.down->share1[size_t(y)];
            // The column shares are already in `line`, so multiplying by the row share completes
            // each pixel's weight.
            for (size_t i = 0; i < floats; ++i) k.rows[0][i] += k.line[i] * h0;
            if (h1 > 0)
                for (size_t i = 0; i < floats; ++i) k.rows[1][i] += k.line[i] * h1;
        }
        png_read_end(r.png, nullptr);
        // The loop above writes a row only when a later one begins, so the last row is still
        // waiting here.
        for (; current < s->h; ++current) {
            Emit(s, current, k.rows[0], k.opaque);
            std::swap(k.rows[0], k.rows[1]);
            std::memset(k.rows[1], 0, floats * sizeof(float));
        }
    }
};

SDL_Surface* NewSurface(int w, int h)
{
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

// Reads no pixel rows; `info` is left untouched on failure.
bool PngFile::ReadInfo(const std::string& file, Info& info, std::string& error)
{
    Reader r;
    if (!Open(r, file, error)) return false;
    if (!Guarded(r, HeaderStep::Run, nullptr)) {
        error = file + ": " + r.message;
        return false;
    }
    info = {r.width, r.height, r.alpha};
    return true;
}

PngFile::Picture PngFile::Load(const std::string& file, int width, int height, std::string& error)
{
    return Read(file, width, height, false, error);
}

PngFile::Picture PngFile::LoadForDrawing(const std::string& file, int width, int height, std::string& error)
{
    return Read(file, width, height, true, error);
}

PngFile::Picture PngFile::Read(const std::string& file, int width, int height, bool asDrawn, std::string& error)
{
    Picture out;
    Reader r;
    if (!Open(r, file, error)) return out;
    if (!Guarded(r, HeaderStep::Run, nullptr)) {
        error = file + ": " + r.message;
        return out;
    }
    if (width <= 0 || height <= 0 || (asDrawn && DrawnResampled(r.width, r.height, width, height)))
        width = r.width, height = r.height;
    if (width > kMaxSide || height > kMaxSide) {
        error = file + ": the size asked for is too large";
        return out;
    }
    const bool whole = width == r.width && height == r.height;
    // Interlaced rows arrive in several passes: those are read whole, then resized. Other rows are
    // resized as they are read.
    const bool shrink = !whole && width <= r.width && height <= r.height && r.passes == 1;
    if (!whole && !shrink && r.passes == 1) {
        SDL_Surface* s = NewSurface(width, height);
        if (!s) {
            error = file + ": " + SDL_GetError();
            return out;
        }
        const LinearRows scale(r.width, r.height, width, height);
        std::vector<uint32_t> first(size_t(r.width)), second(first.size()), work(first.size());
        GrownRows rows{s, &scale, {first.data(), second.data()}, work.data()};
        if (!Guarded(r, GrownRows::Run, &rows)) {
            error = file + ": " + r.message;
            SDL_FreeSurface(s);
            return out;
        }
        out.surface = s;
        out.opaque = !r.alpha || AllOpaque(s);
        return out;
    }
    if (!shrink) {
        SDL_Surface* s = NewSurface(r.width, r.height);
        if (!s) {
            error = file + ": " + SDL_GetError();
            return out;
        }
        WholeRows rows{s};
        if (!Guarded(r, WholeRows::Run, &rows)) {
            error = file + ": " + r.message;
            SDL_FreeSurface(s);
            return out;
        }
        if (!whole) {
            SDL_Surface* sized = NewSurface(width, height);
            if (!sized) {
                error = file + ": " + SDL_GetError();
                if (sized) SDL_FreeSurface(sized);
                SDL_FreeSurface(s);
                return out;
            }
            ScaleLinear(s, sized);
            SDL_FreeSurface(s);
            s = sized;
        }
        out.surface = s;
        out.opaque = !r.alpha || AllOpaque(s);
        return out;
    }
    SDL_Surface* s = NewSurface(width, height);
    if (!s) {
        error = file + ": " + SDL_GetError();
        return out;
    }
    const Spread across(r.width, width), down(r.height, height);
    std::vector<png_byte> source(size_t(r.width) * 4);
    std::vector<float> line(size_t(width) * 4), first(line.size()), second(line.size());
    ShrunkRows rows{s, source.data(), line.data(), {first.data(), second.data()}, true};
    ShrunkRows::Plan plan{&across, &down, &rows};
    if (!Guarded(r, ShrunkRows::Run, &plan)) {
        error = file + ": " + r.message;
        SDL_FreeSurface(s);
        return out;
    }
    out.surface = s;
    out.opaque = rows.opaque;
    return out;
}

bool PngFile::Save(SDL_Surface* surface, const std::string& file, std::string& error)
{
    if (!surface) {
        error = "no picture to write";
        return false;
    }
    // Other formats are written from a converted copy, which both `fail` and the successful end
    // release; the caller's surface is never freed.
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        error = std::string("cannot convert the picture: ") + SDL_GetError();
        return false;
    }
    struct Writer {
        FILE* file = nullptr;
        png_structp png = nullptr;
        png_infop info = nullptr;
        char message[200] = "";
        ~Writer()
        {
            if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
            if (file) std::fclose(file);
        }
    } w;
    auto fail = [&](const std::string& why) {
        error = why;
        if (argb != surface) SDL_FreeSurface(argb);
        return false;
    };
    w.file = std::fopen(file.c_str(), "wb");
    if (!w.file) return fail("cannot write " + file + ": " + std::strerror(errno));
    w.png = png_create_write_struct(
        PNG_LIBPNG_VER_STRING, &w,
        [](png_structp png, png_const_charp message) {
            std::snprintf(static_cast<Writer*>(png_get_error_ptr(png))->message, 200, "%s", message);
            png_longjmp(png, 1);
        },
        [](png_structp, png_const_charp) {});
    if (w.png) w.info = png_create_info_struct(w.png);
    if (!w.png || !w.info) return fail("out of memory writing " + file);
    struct Rows {
        SDL_Surface* s;
        FILE* file;
        png_infop info;
        static void Run(png_structp png, Rows& k)
        {
            png_init_io(png, k.file);
            png_set_IHDR(png, k.info, png_uint_32(k.s->w), png_uint_32(k.s->h), 8, PNG_COLOR_TYPE_RGBA,
                         PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_write_info(png, k.info);
            // The file stores R, G, B, A while the surface bytes run B, G, R, A, so libpng swaps
            // them while writing.
            png_set_bgr(png);
            for (int y = 0; y < k.s->h; ++y) png_write_row(png, static_cast<png_bytep>(k.s->pixels) + y * k.s->pitch);
            png_write_end(png, nullptr);
        }
    } rows{argb, w.file, w.info};
    // Only surfaces that ask for it are locked, and the result is remembered so that the unlock
    // matches.
    bool locked = SDL_MUSTLOCK(argb) && SDL_LockSurface(argb) == 0;
    bool ok = [&] {
        // Within this lambda the target stays valid while Rows::Run works, and a failed write
        // comes back as false.
        if (setjmp(png_jmpbuf(w.png))) return false;
        Rows::Run(w.png, rows);
        return true;
    }();
    if (locked) SDL_UnlockSurface(argb);
    std::string why = ok ? std::string() : std::string(w.message);
    // The last bytes may still sit in the stream's buffer, so a full disk can show up only at this
    // flush.
    if (ok && std::fflush(w.file) != 0) why = std::strerror(errno);
    if (!why.empty()) {
        // No half-written picture is left behind.
        std::fclose(w.file);
        // Keeps the Writer's destructor from closing the file a second time.
        w.file = nullptr;
        std::remove(file.c_str());
        return fail("cannot write " + file + ": " + why);
    }
    if (argb != surface) SDL_FreeSurface(argb);
    return true;
}

}  // namespace engine::sdl
