/*
 * Composites, masks and saves pictures held as rows of four premultiplied floats per pixel.
 * Colours stay premultiplied while canvases are combined, and only SavePng divides the alpha back
 * out for the 8-bit file.
 */
#include "art/Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>

namespace art {

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h * 4, 0.0f) {}

void Canvas::Draw(const Canvas& src, int x, int y, float opacity)
{
    for (int j = 0; j < src.h_; ++j) {
        int py = y + j;
        // The source may hang over any edge, negative offsets included; what falls outside is
        // skipped.
        if (py < 0 || py >= h_) continue;
        for (int i = 0; i < src.w_; ++i) {
            int px = x + i;
            if (px < 0 || px >= w_) continue;
            const float* s = &src.px_[(size_t(j) * src.w_ + i) * 4];
            float a = s[3] * opacity;
            if (a <= 0) continue;
            float* d = &px_[(size_t(py) * w_ + px) * 4];
            // The source colour already carries its alpha, so it is scaled by opacity alone: 0.5
            // at opacity 0.5 over black adds 0.25.
            for (int c = 0; c < 3; ++c) d[c] = s[c] * opacity + d[c] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
    }
}

void Canvas::ClipTo(const Canvas& shape)
{
    // Pixels pair up by index alone, so both canvases need the same width.
    for (size_t i = 0; i < px_.size() / 4 && i < shape.px_.size() / 4; ++i) {
        float k = shape.px_[i * 4 + 3];
        for (int c = 0; c < 4; ++c) px_[i * 4 + c] *= k;
    }
}

bool Canvas::SavePng(const std::string& path) const
{
    std::error_code ec;
    // With an error code this does not throw; a missing folder surfaces as a failed save below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    auto* out = static_cast<unsigned char*>(s->pixels);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const float* p = &px_[(size_t(y) * w_ + x) * 4];
            unsigned char* o = out + size_t(y) * s->pitch + size_t(x) * 4;
            float a = Clamp01(p[3]);
            for (int c = 0; c < 3; ++c) {
                // Stored 0.25 at alpha 0.5 becomes 0.5, written as 128; zero alpha gives black
                // instead of a division by zero.
                float v = a > 0 ? p[c] / a : 0.0f;
                o[c] = static_cast<unsigned char>(std::lround(Clamp01(v) * 255.0f));
            }
            o[3] = static_cast<unsigned char>(std::lround(a * 255.0f));
        }
    }
    // A picture without a single see-through pixel is written without alpha, so the game can tell
    // from the file's header that whatever lies beneath it need not be drawn.
    bool opaque = true;
    for (int y = 0; y < h_ && opaque; ++y)
        for (int x = 0; x < w_ && opaque; ++x) opaque = out[size_t(y) * s->pitch + size_t(x) * 4 + 3] == 255;
    SDL_Surface* saved = s;
    // If the conversion fails, the RGBA surface is saved instead.
    if (opaque)
        if (SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0)) saved = rgb;
    bool ok = IMG_SavePNG(saved, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), IMG_GetError());
    if (saved != s) SDL_FreeSurface(saved);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace art
