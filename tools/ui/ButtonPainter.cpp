/*
 * Paints the interface's buttons and switches, each onto a new canvas of fixed size with
 * hard-coded pixel coordinates. The layers go from back to front: soft shadow, a lip showing below
 * the body, the body gradient, gloss, outlines and finally any mark. Button and SettingPill share
 * Pill for this stack, while LevelButton and Toggle build their own from circles and a rounded
 * track. State is shown by choosing colours and positions before drawing.
 */
#include "ui/ButtonPainter.h"

#include "art/Draw.h"

namespace ui {

using namespace art;

namespace {

// The shared look of a raised, glossy pill: shadow, lip, body, gloss and a thin outline.
void Pill(Canvas& c, float cx, float cy, float hw, float hh, float lip, Color top, Color bottom, Color lipColor)
{
    // A radius equal to the half height makes the ends full semicircles, so hw should be at least
    // hh.
    float r = hh;
    auto body = [=](float x, float y) { return sdf::RoundRect(x, y, cx, cy, hw, hh, r); };
    // Offsetting the shadow by lip + 5 lets it reach past the lip, which would otherwise hide most
    // of it.
    draw::Shadow(c, body, 0, lip + 5, 8, 0.28f);
    // Sampling at y - lip moves the same outline down by lip. The body drawn next covers all but
    // the strip at the bottom, which reads as thickness.
    draw::Shape(
        c, [=](float x, float y) { return body(x, y - lip); },
        paint::Vertical{cy, cy + hh + lip, lipColor, Darken(lipColor, 0.2f)});
    draw::Shape(c, body, paint::Vertical{cy - hh, cy + hh, top, bottom});
    // Gloss: a light band over the upper half.
    draw::Shape(
        c,
        [=](float x, float y) {
            return sdf::RoundRect(x, y, cx, cy - hh * 0.45f, hw - hh * 0.35f, hh * 0.38f, hh * 0.38f);
        },
        paint::Vertical{cy - hh * 0.85f, cy - hh * 0.05f, Color{1, 1, 1, 0.55f}, Color{1, 1, 1, 0.05f}}, 2.0f);
    draw::Shape(
        c, [=](float x, float y) { return sdf::Ring(body(x, y), 3); }, WithAlpha(Darken(lipColor, 0.1f), 0.7f));
    // The radius shrinks by the same 4 as the half sizes, so this light line runs parallel to the
    // outer edge.
    draw::Shape(
        c, [=](float x, float y) { return sdf::Ring(sdf::RoundRect(x, y, cx, cy, hw - 4, hh - 4, r - 4), 1.5f); },
        Color{1, 1, 1, 0.3f});
}

}  // namespace

Canvas ButtonPainter::Button(const ButtonColors& col, State state)
{
    Canvas c(380, 150);
    Color top = col.top, bottom = col.bottom, lip = col.lip;
    float lipH = 11, y = 64;
    // y + lipH is 75 both at rest (64 + 11) and pressed (71 + 4), so the lip's lower edge stays at
    // 133 and the shadow stays put too; only the body sinks, by 7 pixels. Change the two values
    // together.
    if (state == State::Pressed) {
        top = Darken(top, 0.1f), bottom = Darken(bottom, 0.1f);
        lipH = 4, y = 71;
    } else if (state == State::Disabled) {
        top = Desaturate(top, 0.1f), bottom = Desaturate(bottom, 0.1f), lip = Desaturate(lip, 0.1f);
        // The body is also pulled 40% towards grey, while the lip is only desaturated.
        top = Mix(top, Hex(0xC8C8C8), 0.4f), bottom = Mix(bottom, Hex(0x9A9A9A), 0.4f);
    }
    Pill(c, 190, y, 180, 58, lipH, top, bottom, lip);
    return c;
}

Canvas ButtonPainter::LevelButton(int kind)
{
    Canvas c(160, 170);
    const float cx = 80, cy = 76, r = 62;
    // These gold colours serve any kind other than 1 and 2; kind 1 is the grey button with a
    // padlock, kind 2 the green one with a glow.
    Color top = Hex(0xFFCB4D), bottom = Hex(0xF28A1E), lip = Hex(0xBE5F12);
    if (kind == 1) top = Hex(0xD9D4CC), bottom = Hex(0xA29B92), lip = Hex(0x746D66);
    if (kind == 2) top = Hex(0x9BEA72), bottom = Hex(0x3DA93A), lip = Hex(0x2A7A2A);
    // Drawn before the disc so that only a halo is left. It is 8 larger and 4 lower than the disc,
    // reaching 12 below it, which clears the 9-pixel lip.
    if (kind == 2) {
        draw::Shape(
            c, [=](float x, float y) { return sdf::Circle(x, y, cx, cy + 4, r + 8); },
            paint::Solid{Hex(0xFFF3A0, 0.9f)}, 14.0f);
    }
    auto disc = [=](float x, float y) { return sdf::Circle(x, y, cx, cy, r); };
    draw::Shadow(c, disc, 0, 14, 8, 0.3f);
    draw::Shape(
        c, [=](float x, float y) { return disc(x, y - 9); }, lip);
    draw::Shape(c, disc, paint::Vertical{cy - r, cy + r, top, bottom});
    draw::Shape(
        c, [=](float x, float y) { return sdf::Ring(sdf::Circle(x, y, cx, cy, r - 7), 4); }, Color{1, 1, 1, 0.35f});
    draw::Shape(
        c, [=](float x, float y) { return sdf::Ellipse(x, y, cx, cy - r * 0.45f, r * 0.62f, r * 0.32f); },
        paint::Vertical{cy - r * 0.8f, cy - r * 0.1f, Color{1, 1, 1, 0.6f}, Color{1, 1, 1, 0.05f}}, 2.0f);
    draw::Shape(
        c, [=](float x, float y) { return sdf::Ring(disc(x, y), 3); }, WithAlpha(Darken(lip, 0.1f), 0.8f));
    if (kind == 1) {
        // A small padlock in the middle.
        Color lk = Hex(0x6E665F);
        // With y pointing down, the angles from pi to 2 pi cover the upper half, giving the arch
        // of the shackle.
        draw::Shape(
            c, [=](float x, float y) { return sdf::Arc(x, y, cx, cy - 8, 15, 3.14159f, 6.28318f, 7); }, lk);
        // The legs continue the arch's ends at cx - 15 and cx + 15 down to cy + 2. The lock body
        // starts at cy - 5 and is drawn afterwards, so it hides their lower ends.
        draw::Shape(
            c, [=](float x, float y) { return sdf::Capsule(x, y, cx - 15, cy - 8, cx - 15, cy + 2, 3.5f); }, lk);
        draw::Shape(
            c, [=](float x, float y) { return sdf::Capsule(x, y, cx + 15, cy - 8, cx + 15, cy + 2, 3.5f); }, lk);
        draw::Shape(
            c, [=](float x, float y) { return sdf::RoundRect(x, y, cx, cy + 14, 24, 19, 6); },
            paint::Vertical{cy - 5, cy + 33, Hex(0xFFD86B), Hex(0xE39A1E)});
        draw::Shape(
            c, [=](float x, float y) { return sdf::Circle(x, y, cx, cy + 11, 4.5f); }, lk);
        draw::Shape(
            c, [=](float x, float y) { return sdf::Capsule(x, y, cx, cy + 11, cx, cy + 22, 2.2f); }, lk);
    }
    return c;
}

Canvas ButtonPainter::Toggle(bool on)
{
    Canvas c(180, 96);
    const float cx = 90, cy = 46;
    auto track = [=](float x, float y) { return sdf::RoundRect(x, y, cx, cy, 80, 36, 36); };
    draw::Shadow(c, track, 0, 4, 6, 0.25f);
    draw::Shape(c, track,
                on ? paint::Vertical{cy - 36, cy + 36, Hex(0x5BCB4A), Hex(0x3A9E33)}
                   : paint::Vertical{cy - 36, cy + 36, Hex(0xB9B2AA), Hex(0xD6D0C8)});
    draw::Shape(
        c, [=](float x, float y) { return sdf::Ring(track(x, y), 3); }, Color{0, 0, 0, 0.18f});
    // The offset of 44 is the track's half width minus its radius (80 - 36), so the knob is
    // concentric with the rounded end and keeps an even gap of 6 around it.
    float kx = on ? cx + 44 : cx - 44;
    auto knob = [=](float x, float y) { return sdf::Circle(x, y, kx, cy, 30); };
    draw::Shadow(c, knob, 0, 3, 5, 0.35f);
    draw::Shape(c, knob, paint::Vertical{cy - 30, cy + 30, Hex(0xFFFFFF), Hex(0xE9E4DC)});
    return c;
}

Canvas ButtonPainter::SettingPill(bool on, bool enabled)
{
    Canvas c(200, 100);
    Color top = on ? Hex(0x8EE06A) : Hex(0xFF8A78), bottom = on ? Hex(0x3DA93A) : Hex(0xE2463B);
    Color lip = on ? Hex(0x2A7A2A) : Hex(0xA42C25);
    // Disabled replaces the colours only; the mark below still follows on, so a greyed pill keeps
    // showing its setting.
    if (!enabled) top = Hex(0xD8D3CC), bottom = Hex(0xAAA39A), lip = Hex(0x7D766F);
    Pill(c, 100, 44, 90, 36, 8, top, bottom, lip);
    Color mark = enabled ? Hex(0xFFFFFF) : Hex(0xF2EEE8);
    if (on) {
        // The two strokes of the tick share the point (95, 58), where their round ends join
        // without a gap.
        draw::Shape(
            c, [](float x, float y) { return sdf::Capsule(x, y, 82, 45, 95, 58, 6); }, mark);
        draw::Shape(
            c, [](float x, float y) { return sdf::Capsule(x, y, 95, 58, 120, 30, 6); }, mark);
    } else {
        // The strokes cross at (100, 44), the centre of the pill, so moving the pill means moving
        // these points as well.
        draw::Shape(
            c, [](float x, float y) { return sdf::Capsule(x, y, 86, 30, 114, 58, 6); }, mark);
        draw::Shape(
            c, [](float x, float y) { return sdf::Capsule(x, y, 114, 30, 86, 58, 6); }, mark);
    }
    return c;
}

}  // namespace ui
