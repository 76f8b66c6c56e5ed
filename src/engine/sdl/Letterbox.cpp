#include "engine/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

Viewport Letterbox::Fit(int drawableW, int drawableH)
{
    if (drawableW <= 0 || drawableH <= 0) return {};
    float aspect = float(drawableW) / float(drawableH);
    Viewport v{0, 0, drawableW, drawableH};
    // A window within a pixel of the shape is used whole rather than barred by a one-pixel line.
    if (aspect > kAspect) {
        int w = std::clamp(int(std::lround(drawableH * kAspect)), 1, drawableW);
        if (drawableW - w > 1) v.w = w, v.x = (drawableW - w) / 2;
    } else if (aspect < kAspect) {
        int h = std::clamp(int(std::lround(drawableW / kAspect)), 1, drawableH);
        if (drawableH - h > 1) v.h = h, v.y = (drawableH - h) / 2;
    }
    return v;
}

float Letterbox::CanvasPixelScale(int w, int h)
{
    if (w <= 0 || h <= 0) return 1;
    float match = float(h) / float(w) < 1.35f ? 1.0f : 0.5f;
    float logW = std::log2(float(w) / 1080.0f), logH = std::log2(float(h) / 1920.0f);
    // Interpolating logarithms gives a geometric mean: 1080 x 2400 yields the square root of 1 x
    // 1.25, about 1.12.
    return std::exp2(logW + (logH - logW) * match);
}

}  // namespace engine::sdl
