#pragma once
#include "art/Canvas.h"
#include "art/Paint.h"
#include "art/Sdf.h"

// Short forms for painting one shape over the whole canvas (fine for sprites up to a few hundred
// pixels; large pictures pass a box to Canvas::Fill instead).
namespace art::draw {

template <class Sdf, class Paint>
void Shape(Canvas& c, Sdf f, Paint p, float feather = 1.0f, float opacity = 1.0f)
{
    c.Fill(0, 0, float(c.Width()), float(c.Height()), f, p, feather, opacity);
}

template <class Sdf>
void Shape(Canvas& c, Sdf f, Color col, float feather = 1.0f)
{
    Shape(c, f, paint::Solid{col}, feather);
}

// A soft drop shadow of a shape, offset by (dx, dy).
template <class Sdf>
void Shadow(Canvas& c, Sdf f, float dx, float dy, float soft, float alpha)
{
    Shape(
        c, [&](float x, float y) { return f(x - dx, y - dy); }, paint::Solid{Color{0, 0, 0, alpha}}, soft);
}

}  // namespace art::draw
