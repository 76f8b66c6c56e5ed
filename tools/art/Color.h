#pragma once
#include <algorithm>
#include <cstdint>

namespace art {

// A colour with straight (not premultiplied) alpha, every channel in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

// Colour from 0xRRGGBB and an alpha.
inline Color Hex(std::uint32_t rgb, float a = 1.0f)
{
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

// Linear blend of every channel; t = 0 gives a, t = 1 gives b.
inline Color Mix(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The colour moved towards white by t, alpha kept.
inline Color Lighten(Color c, float t)
{
    return Mix(c, Color{1, 1, 1, c.a}, t);
}

// The colour moved towards black by t, alpha kept.
inline Color Darken(Color c, float t)
{
    return Mix(c, Color{0, 0, 0, c.a}, t);
}

// The colour with another alpha.
inline Color WithAlpha(Color c, float a)
{
    return {c.r, c.g, c.b, a};
}

// Grey of the same brightness, mixed back by `keep` (0 = fully grey).
inline Color Desaturate(Color c, float keep)
{
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return Mix(Color{l, l, l, c.a}, c, keep);
}

inline float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// Hermite step from 0 at e0 to 1 at e1 (either order).
inline float SmoothStep(float e0, float e1, float x)
{
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

}  // namespace art
