/*
 * Paints the interface sprites, each on a canvas of its own size that is returned to the caller.
 * The methods share no state and can be called in any order; Digit alone needs something from
 * outside, a FontBook for its glyph masks. Shapes are signed distance functions, negative inside,
 * and one function often serves for shadow, fill and outline so that the layers line up. Within a
 * sprite the order of the calls is the stacking order, back to front.
 */
#include "ui/UiKitPainter.h"

#include <string>

#include "art/Draw.h"
#include "ui/Palette.h"

namespace ui {

using namespace art;

namespace {

// Cream panel with a two-tone border and a soft shadow.
void Panel(Canvas& c, float cx, float cy, float hw, float hh, float r)
{
    auto outer = [=](float x, float y) { return sdf::RoundRect(x, y, cx, cy, hw, hh, r); };
    draw::Shadow(c, outer, 0, 12, 18, 0.35f);
    draw::Shape(c, outer, paint::Vertical{cy - hh, cy + hh, Palette::Border(), Darken(Palette::Border(), 0.15f)});
    draw::Shape(
        c, [=](float x, float y) { return sdf::Ring(outer(x, y), 4); }, Palette::BorderDark());
    // The 16 px inset leaves the border gradient showing as a frame, and the smaller radius keeps
    // the corners in step with the outer ones. hw and hh must be above 16 and r above 12.
    draw::Shape(
        c, [=](float x, float y) { return sdf::RoundRect(x, y, cx, cy, hw - 16, hh - 16, r - 12); },
        paint::Vertical{cy - hh, cy + hh, Palette::Cream(), Palette::CreamDeep()});
    draw::Shape(
        c, [=](float x, float y) { return sdf::Ring(sdf::RoundRect(x, y, cx, cy, hw - 16, hh - 16, r - 12), 3); },
        Color{1, 1, 1, 0.8f});
    draw::Shape(
        c, [=](float x, float y) { return sdf::Ring(sdf::RoundRect(x, y, cx, cy - 1, hw - 6, hh - 6, r - 4), 2.5f); },
        Color{1, 1, 1, 0.35f});
}

// The ribbon: a red band with folded tails and a gloss, centred at (cx, cy); the band is
// 2 * half wide and the tails reach 70 px beyond it.
void RibbonAt(Canvas& c, float cx, float cy, float half)
{
    Color red0 = Hex(0xFF7A62), red1 = Hex(0xD8352B), fold = Hex(0x8E1E18);
    for (float side : {-1.0f, 1.0f}) {
        // Each tail starts 30 px inside the band's end and is 100 px long, hence the 70 px
        // overhang. With cx = 480 and half = 330, the right tail runs from 780 to 880 and the band
        // ends at 810.
        float tx = cx + side * (half - 30);
        std::vector<sdf::Vec2> tail = {{tx, cy - 28},
                                       {tx + side * 100, cy - 28},
                                       {tx + side * 72, cy + 16},
                                       {tx + side * 100, cy + 62},
                                       {tx, cy + 62}};
        // Subtracting 3 from the distance grows the polygon by 3 px and rounds its corners.
        draw::Shape(
            c, [&](float x, float y) { return sdf::Polygon(x, y, tail) - 3; },
            paint::Vertical{cy - 28, cy + 62, Darken(red0, 0.2f), Darken(red1, 0.25f)});
        // The dark triangle looks like the ribbon folding back behind the band. Tails and folds
        // must be drawn before the band, which hides their inner ends.
        std::vector<sdf::Vec2> knot = {{tx, cy + 40}, {tx - side * 36, cy + 40}, {tx, cy + 64}};
        draw::Shape(
            c, [&](float x, float y) { return sdf::Polygon(x, y, knot); }, fold);
    }
    auto band = [=](float x, float y) {
        // Sampling at y + bend lifts the band by bend: 0 at the centre and 0.00012 * 300 * 300 =
        // 10.8 px at 300 px out. That raises the lower edge there to about cy + 39, just clear of
        // the fold that starts at cy + 40.
        float bend = 0.00012f * (x - cx) * (x - cx);
        return sdf::RoundRect(x, y + bend, cx, cy, half, 50, 14);
    };
    draw::Shadow(c, band, 0, 6, 8, 0.3f);
    draw::Shape(c, band, paint::Vertical{cy - 50, cy + 60, red0, red1});
    // The max of two distances is their intersection: the band shrunk by 8 px, cut off 8 px above
    // the centre line. That leaves the gloss on the upper part only.
    draw::Shape(
        c, [=](float x, float y) { return std::max(band(x, y) + 8, y - cy + 8); }, Color{1, 1, 1, 0.25f}, 2.0f);
    draw::Shape(
        c, [=](float x, float y) { return sdf::Ring(band(x, y) + 9, 2.5f); }, Hex(0xFFD8A8, 0.7f));
}

}  // namespace

Canvas UiKitPainter::PopupFrame()
{
    Canvas c(960, 1240);
    // The panel's top edge is at 650 - 570 = 80, and the ribbon, drawn second, is centred at 92,
    // so it sits across that edge.
    Panel(c, 480, 650, 450, 570, 56);
    RibbonAt(c, 480, 92, 330);
    return c;
}

Canvas UiKitPainter::Ribbon()
{
    Canvas c(780, 180);
    RibbonAt(c, 390, 76, 310);
    return c;
}

Canvas UiKitPainter::PanelSmall()
{
    Canvas c(640, 420);
    Panel(c, 320, 200, 300, 180, 44);
    return c;
}

Canvas UiKitPainter::PanelInner()
{
    Canvas c(800, 400);
    // The shadow below is the part of f outside a copy of f moved down by 6 px, which leaves a
    // thin strip along the top.
    auto f = [](float x, float y) { return sdf::RoundRect(x, y, 400, 200, 392, 192, 30); };
    draw::Shape(c, f, paint::Vertical{8, 392, Hex(0xEED3A8), Hex(0xF7E6C8)});
    // Inner shadow along the top edge makes it look pressed in.
    draw::Shape(
        c, [&](float x, float y) { return std::max(f(x, y), -f(x, y - 6)); }, Color{0.45f, 0.25f, 0.1f, 0.25f}, 4.0f);
    draw::Shape(
        c, [&](float x, float y) { return sdf::Ring(f(x, y), 2.5f); }, Hex(0xD9AE72));
    return c;
}

Canvas UiKitPainter::BarDark()
{
    Canvas c(1080, 180);
    // The half width of 560 puts the side edges 20 px outside the 1080 px canvas, so the bar runs
    // off both sides.
    draw::Shape(
        c, [](float x, float y) { return sdf::RoundRect(x, y, 540, 90, 560, 84, 40); },
        paint::Vertical{0, 180, Hex(0x1B1410, 0.62f), Hex(0x1B1410, 0.5f)}, 6.0f);
    draw::Shape(
        c, [](float x, float y) { return sdf::Ring(sdf::RoundRect(x, y, 540, 90, 560, 80, 40), 2); },
        Hex(0xFFFFFF, 0.12f));
    return c;
}

Canvas UiKitPainter::ProgressFrame()
{
    Canvas c(640, 64);
    auto f = [](float x, float y) { return sdf::RoundRect(x, y, 320, 32, 316, 28, 28); };
    draw::Shadow(c, f, 0, 2, 4, 0.3f);
    draw::Shape(c, f, paint::Vertical{4, 60, Hex(0x7A4A24), Hex(0x5A3418)});
    // The groove measures 620 x 44, the size of the ProgressFill canvas, with its top-left at (10,
    // 11); change the two together.
    draw::Shape(
        c, [](float x, float y) { return sdf::RoundRect(x, y, 320, 33, 310, 22, 22); },
        paint::Vertical{10, 56, Hex(0x3A2210), Hex(0x5A3A22)});
    draw::Shape(
        c, [&](float x, float y) { return sdf::Ring(f(x, y), 2); }, Hex(0xFFD8A8, 0.5f));
    return c;
}

Canvas UiKitPainter::ProgressFill()
{
    Canvas c(620, 44);
    auto f = [](float x, float y) { return sdf::RoundRect(x, y, 310, 22, 308, 20, 20); };
    draw::Shape(c, f, paint::Vertical{2, 42, Hex(0xB6F06A), Hex(0x3DA93A)});
    draw::Shape(
        c, [](float x, float y) { return sdf::RoundRect(x, y, 310, 13, 296, 6, 6); }, Color{1, 1, 1, 0.45f}, 2.0f);
    return c;
}

Canvas UiKitPainter::Digit(FontBook& fonts, int n)
{
    Canvas c(80, 110);
    std::string s = std::to_string(n);
    // The thick mask serves twice, as a shadow 3 px lower and as the outline; the plain one then
    // covers its inside.
    GlyphMask thick = fonts.Render(FontBook::Face::LatinBold, s, 84, 6);
    GlyphMask plain = fonts.Render(FontBook::Face::LatinBold, s, 84, 0);
    c.DrawMaskCentred(thick, 40, 58, paint::Solid{Hex(0x000000, 0.3f)});
    c.DrawMaskCentred(thick, 40, 55, paint::Solid{Hex(0x7A3E10)});
    // The gradient spans the mask's own height around y = 55, so a digit gets the full colour
    // range however tall it is.
    c.DrawMaskCentred(plain, 40, 55,
                      paint::Vertical{55 - plain.h / 2.0f, 55 + plain.h / 2.0f, Hex(0xFFF3A0), Hex(0xF5A316)});
    return c;
}

Canvas UiKitPainter::White()
{
    Canvas c(8, 8);
    c.Fill(
        0, 0, 8, 8, [](float, float) { return -10.0f; }, paint::Solid{Hex(0xFFFFFF)});
    return c;
}

Canvas UiKitPainter::Glow()
{
    Canvas c(256, 256);
    // The softness is almost twice the radius, so the result is a gradual fade and not a disc.
    c.Fill(
        0, 0, 256, 256, [](float x, float y) { return sdf::Circle(x, y, 128, 128, 64); }, paint::Solid{Hex(0xFFFFFF)},
        126.0f);
    return c;
}

Canvas UiKitPainter::DayCell()
{
    Canvas c(126, 124);
    auto f = [](float x, float y) { return sdf::RoundRect(x, y, 63, 61, 58, 56, 16); };
    draw::Shadow(c, f, 0, 3, 4, 0.22f);
    draw::Shape(c, f, paint::Vertical{5, 117, Hex(0xFFFBF2), Hex(0xF5E2C2)});
    draw::Shape(
        c, [&](float x, float y) { return sdf::Ring(f(x, y), 2.5f); }, Hex(0xDDB57E));
    return c;
}

// Uses the same canvas size and rounded rectangle as DayCell, so it covers a cell exactly when
// placed at the same position.
Canvas UiKitPainter::DayBlock()
{
    Canvas c(126, 124);
    auto f = [](float x, float y) { return sdf::RoundRect(x, y, 63, 61, 58, 56, 16); };
    draw::Shape(c, f, Hex(0x8C8378, 0.62f));
    Color steel = Hex(0xF4EFE6, 0.9f);
    // With y downward, the angles from pi to 2 pi are the upper half circle. The arc stands on the
    // lock's body, whose top edge is at 42 - 11 = 31.
    draw::Shape(
        c, [](float x, float y) { return sdf::Arc(x, y, 96, 30, 9, 3.14159265f, 2 * 3.14159265f, 4.5f); }, steel);
    draw::Shape(
        c, [](float x, float y) { return sdf::RoundRect(x, y, 96, 42, 14, 11, 3); }, steel);
    return c;
}

Canvas UiKitPainter::DaySelect()
{
    Canvas c(148, 146);
    // The outline is 6 px larger than DayCell's on every side, so the rings surround the cell.
    auto f = [](float x, float y) { return sdf::RoundRect(x, y, 74, 73, 64, 62, 20); };
    draw::Shape(
        c, [&](float x, float y) { return sdf::Ring(f(x, y), 12); }, Hex(0xFFE45C, 0.7f), 6.0f);
    draw::Shape(
        c, [&](float x, float y) { return sdf::Ring(f(x, y), 5); }, Hex(0xFFC21E));
    draw::Shape(
        c, [&](float x, float y) { return sdf::Ring(f(x, y), 1.5f); }, Hex(0xFFFFFF, 0.9f));
    return c;
}

Canvas UiKitPainter::TileSelect()
{
    // Matches the tile face rectangle of the tile sprites (108 x 140 at (3, 3)).
    Canvas c(128, 160);
    auto face = [](float x, float y) { return sdf::RoundRect(x, y, 57, 73, 54, 70, 13); };
    draw::Shape(
        c, [&](float x, float y) { return sdf::Ring(face(x, y), 10); }, Hex(0xFFE45C, 0.8f), 7.0f);
    // Adding 1 to the distance shrinks the outline by 1 px, which moves the ring slightly in over
    // the tile's edge.
    draw::Shape(
        c, [&](float x, float y) { return sdf::Ring(face(x, y) + 1, 4); }, Hex(0xFFC21E));
    draw::Shape(
        c, [&](float x, float y) { return sdf::Ring(face(x, y) + 1, 1.2f); }, Hex(0xFFFFFF, 0.9f));
    return c;
}

}  // namespace ui
