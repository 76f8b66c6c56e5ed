#include "engine/web/WebCanvas.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>

namespace engine::web {

namespace {

// The canvas's 2D context, taken before anything else asks for one. A desynchronized canvas is
// shown without waiting on the page's compositing: a frame that changed a small place costs
// about that place, not a copy of the whole canvas on the page's thread.
EM_JS(void, MahjongCanvasOpen, (), {
    if (!Module.mahjongCanvasContext)
        Module.mahjongCanvasContext = Module["canvas"].getContext("2d", {desynchronized : true});
});

// Puts `w` x `h` RGBA pixels at `rgba` into the canvas at (x, y).
EM_JS(void, MahjongCanvasPut, (const void* rgba, int x, int y, int w, int h), {
    Module.mahjongCanvasContext.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h),
                                             x, y);
});

}  // namespace

WebCanvas::WebCanvas(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      surface_(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888))
{
    MahjongCanvasOpen();
}

WebCanvas::~WebCanvas()
{
    if (surface_) SDL_FreeSurface(surface_);
}

void WebCanvas::Show(const std::vector<SDL_Rect>& rects, bool whole)
{
    if (!surface_) return;
    if (whole) {
        ShowRect({0, 0, width_, height_});
        return;
    }
    for (const SDL_Rect& r : rects) ShowRect(r);
}

void WebCanvas::ShowRect(const SDL_Rect& rect)
{
    SDL_Rect all{0, 0, width_, height_}, r;
    if (!SDL_IntersectRect(&rect, &all, &r)) return;
    const int rows = std::max(1, kBandPixels / r.w);
    band_.resize(size_t(r.w) * size_t(std::min(rows, r.h)));
    for (int y0 = r.y; y0 < r.y + r.h; y0 += rows) {
        const int h = std::min(rows, r.y + r.h - y0);
        uint32_t* out = band_.data();
        for (int y = y0; y < y0 + h; ++y) {
            const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                               size_t(y) * size_t(surface_->pitch)) +
                             r.x;
            // ARGB in a word is the bytes B, G, R, A; the canvas takes R, G, B, A, always opaque.
            for (int x = 0; x < r.w; ++x) {
                const uint32_t p = in[x];
                *out++ = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
            }
        }
        MahjongCanvasPut(band_.data(), r.x, y0, r.w, h);
    }
    pixelsShown_ += (long long)r.w * r.h;
}

}  // namespace engine::web
