#include "ui/AppIconPainter.h"

#include "art/Paint.h"
#include "art/Sdf.h"

namespace ui {

using namespace art;

const std::vector<int>& AppIconPainter::Sizes()
{
    static const std::vector<int> sizes = {32, 48, 64, 128, 256, 512};
    return sizes;
}

namespace {

// One upright tile centred at (cx, cy), half sizes hw x hh, with its green back showing below.
void Tile(Canvas& c, float cx, float cy, float hw, float hh, float u)
{
    const float r = hw * 0.22f, depth = hh * 0.12f;
    // Soft shadow, the green back (the tile's thickness), then the ivory face.
    c.Fill(
        cx - hw * 1.6f, cy - hh * 1.4f, cx + hw * 1.6f, cy + hh * 1.6f,
        [=](float px, float py) { return sdf::RoundRect(px, py, cx + u * 2.5f, cy + depth + u * 4, hw, hh, r); },
        paint::Solid{Hex(0x0B2A1E, 0.45f)}, u * 6 + 1);
    c.Fill(
        cx - hw - 2, cy - hh - 2, cx + hw + 2, cy + hh + depth + 2,
        [=](float px, float py) { return sdf::RoundRect(px, py, cx, cy + depth, hw, hh, r); },
        paint::Vertical{cy, cy + hh + depth, Hex(0x2F9E6E), Hex(0x17684A)});
    c.Fill(
        cx - hw - 2, cy - hh - 2, cx + hw + 2, cy + hh + 2,
        [=](float px, float py) { return sdf::RoundRect(px, py, cx, cy, hw, hh, r); },
        paint::Linear{cx - hw, cy - hh, cx + hw, cy + hh, Hex(0xFFFDF4), Hex(0xEADFC4)});
    // A thin inner rim gives the face an edge at every size.
    c.Fill(
        cx - hw - 2, cy - hh - 2, cx + hw + 2, cy + hh + 2,
        [=](float px, float py) {
            return sdf::Ring(sdf::RoundRect(px, py, cx, cy, hw * 0.9f, hh * 0.92f, r * 0.7f), std::max(1.0f, u * 1.2f));
        },
        paint::Solid{Hex(0xC9B68E, 0.7f)});
}

}  // namespace

Canvas AppIconPainter::Icon(FontBook& fonts, int size)
{
    Canvas c(size, size);
    const float s = float(size), u = s / 128.0f;  // one unit of a 128-pixel icon
    // Rounded jade square with a light from the top left.
    const float m = s * 0.04f;
    c.Fill(
        0, 0, s, s,
        [=](float px, float py) { return sdf::RoundRect(px, py, s / 2, s / 2, s / 2 - m, s / 2 - m, s * 0.2f); },
        paint::Radial{s * 0.3f, s * 0.25f, s * 0.95f, Hex(0x3FB58A), Hex(0x0E5A45)});
    c.Fill(
        0, 0, s, s,
        [=](float px, float py) {
            return sdf::Ring(sdf::RoundRect(px, py, s / 2, s / 2, s / 2 - m - u, s / 2 - m - u, s * 0.19f),
                             std::max(1.0f, u * 1.5f));
        },
        paint::Solid{Hex(0xBDF5D8, 0.35f)});
    // A second tile behind, leaning out to the right, shows the game is about tiles in a stack.
    Tile(c, s * 0.62f, s * 0.44f, s * 0.2f, s * 0.26f, u);
    Tile(c, s * 0.43f, s * 0.54f, s * 0.23f, s * 0.3f, u);
    // The red character on the front tile; small icons keep it bold so it still reads.
    GlyphMask g = fonts.Fit(FontBook::Face::Cjk, "中", s * 0.36f, s * 0.44f, size <= 48 ? 1 : int(u * 3));
    c.DrawMaskCentred(g, s * 0.43f, s * 0.54f, paint::Vertical{s * 0.34f, s * 0.74f, Hex(0xE2372B), Hex(0xA8161A)});
    return c;
}

}  // namespace ui
