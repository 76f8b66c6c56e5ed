#pragma once
#include <cmath>

#include "art/Color.h"

// Paints: functions from a pixel position to a colour, used to fill shapes.
namespace art::paint {

struct Solid {
    Color c;
    Color operator()(float, float) const { return c; }
};

// Vertical gradient from c0 at y0 to c1 at y1.
struct Vertical {
    float y0, y1;
    Color c0, c1;
    Color operator()(float, float y) const { return Mix(c0, c1, Clamp01((y - y0) / (y1 - y0))); }
};

// Gradient along the direction from (x0, y0) to (x1, y1).
struct Linear {
    float x0, y0, x1, y1;
    Color c0, c1;
    Color operator()(float x, float y) const
    {
        float dx = x1 - x0, dy = y1 - y0;
        float t = ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy);
        return Mix(c0, c1, Clamp01(t));
    }
};

// Radial gradient from c0 at the centre to c1 at radius r.
struct Radial {
    float cx, cy, r;
    Color c0, c1;
    Color operator()(float x, float y) const
    {
        float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
        return Mix(c0, c1, Clamp01(d));
    }
};

}  // namespace art::paint
