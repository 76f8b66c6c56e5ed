#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/Color.h"
#include "art/GlyphMask.h"

namespace art {

// An RGBA picture in floating point (premultiplied alpha) that shapes are painted onto with
// antialiased coverage taken from their signed distance, and that is saved as a PNG.
class Canvas {
public:
    // A transparent canvas of w x h pixels.
    Canvas(int w, int h);

    int Width() const { return w_; }
    int Height() const { return h_; }

    // Paints `paint` where the signed distance `sdf` is negative, inside the box [x0, x1) x [y0, y1)
    // (clipped to the canvas). `feather` widens the antialiased edge into a soft falloff, for
    // shadows and glows; `opacity` scales the whole fill.
    template <class Sdf, class Paint>
    void Fill(float x0, float y0, float x1, float y1, Sdf sdf, Paint paint, float feather = 1.0f, float opacity = 1.0f)
    {
        int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
        int ix1 = std::min(w_, int(std::ceil(x1))), iy1 = std::min(h_, int(std::ceil(y1)));
        for (int y = iy0; y < iy1; ++y) {
            for (int x = ix0; x < ix1; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                float d = sdf(px, py);
                float t = Clamp01(0.5f - d / feather);
                if (t <= 0) continue;
                if (feather > 1.0f) t = t * t * (3 - 2 * t);
                Blend(x, y, paint(px, py), t * opacity);
            }
        }
    }

    // Paints `paint` through a glyph mask whose top-left corner is at (x, y).
    template <class Paint>
    void DrawMask(const GlyphMask& m, int x, int y, Paint paint, float opacity = 1.0f)
    {
        for (int j = 0; j < m.h; ++j) {
            int py = y + j;
            if (py < 0 || py >= h_) continue;
            for (int i = 0; i < m.w; ++i) {
                int px = x + i;
                if (px < 0 || px >= w_) continue;
                float a = m.At(i, j);
                if (a > 0) Blend(px, py, paint(px + 0.5f, py + 0.5f), a * opacity);
            }
        }
    }

    // Glyph mask centred on (cx, cy).
    template <class Paint>
    void DrawMaskCentred(const GlyphMask& m, float cx, float cy, Paint paint, float opacity = 1.0f)
    {
        DrawMask(m, int(std::lround(cx - m.w * 0.5f)), int(std::lround(cy - m.h * 0.5f)), paint, opacity);
    }

    // Source-over blend of colour c with coverage k at pixel (x, y), which must be inside.
    void Blend(int x, int y, Color c, float k)
    {
        float* p = &px_[(size_t(y) * w_ + x) * 4];
        float a = c.a * k;
        p[0] = c.r * a + p[0] * (1 - a);
        p[1] = c.g * a + p[1] * (1 - a);
        p[2] = c.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    }

    // Paints another canvas over this one with its top-left corner at (x, y).
    void Draw(const Canvas& src, int x, int y, float opacity = 1.0f);

    // Multiplies the alpha of every pixel by the alpha of `shape` (same size): clips to it.
    void ClipTo(const Canvas& shape);

    // Alpha at pixel (x, y).
    float AlphaAt(int x, int y) const { return px_[(size_t(y) * w_ + x) * 4 + 3]; }

    // Writes an 8-bit RGBA PNG, creating parent folders; false on failure.
    bool SavePng(const std::string& path) const;

private:
    int w_, h_;
    std::vector<float> px_;
};

}  // namespace art
