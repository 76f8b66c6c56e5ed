/*
 * Paints icons, the wheel with its pointer, round portraits and a handle by filling signed
 * distance functions, which give a pixel's distance to an outline and are negative inside it.
 * Taking the minimum of two distances joins shapes, the maximum intersects them, and the maximum
 * with a negated distance cuts a hole. An icon name is first looked up among the tool buttons,
 * whose white symbol comes from one shared function drawn over a common disc; other names are
 * matched one by one. Each picture is built back to front, so the order of the drawing calls
 * decides what covers what.
 */
#include "ui/IconPainter.h"

#include <cmath>
#include <functional>

#include "art/Draw.h"
#include "ui/Palette.h"

namespace ui {

using namespace art;

namespace {

constexpr float kPi = 3.14159265f;
using Sdf = std::function<float(float, float)>;

// Joins the parts by taking the smallest distance. The start value of 1e9 means "far outside", so
// an empty list gives a shape that paints nothing. The parts are captured by value because the
// returned function outlives this call.
Sdf Any(std::vector<Sdf> parts)
{
    return [parts](float x, float y) {
        float d = 1e9f;
        for (const auto& p : parts) d = std::min(d, p(x, y));
        return d;
    };
}

Sdf Cap(float ax, float ay, float bx, float by, float r)
{
    return [=](float x, float y) { return sdf::Capsule(x, y, ax, ay, bx, by, r); };
}

// Subtracting `round` moves the outline outward by that many pixels and rounds its corners, so the
// drawn polygon is larger than its points say: with 3, an edge at y = 62 ends up at y = 65.
Sdf Poly(std::vector<sdf::Vec2> v, float round = 0)
{
    return [v, round](float x, float y) { return sdf::Polygon(x, y, v) - round; };
}

// Returns the symbol in a 128 x 128 design space with y pointing down. ToolIcon scales it onto the
// disc, so coordinates here are not final canvas pixels. A new tool name needs a branch here, or
// its button stays without a symbol.
Sdf Symbol(const std::string& name)
{
    if (name == "sound" || name == "sound_off") {
        // The speaker is shared by both names. The branch below adds either two sound waves, arcs
        // about (66, 64) reaching 0.85 radians to each side of the x axis, or a small cross in the
        // same place.
        std::vector<Sdf> parts = {Poly({{36, 53}, {50, 53}, {66, 38}, {66, 90}, {50, 75}, {36, 75}}, 2)};
        if (name == "sound") {
            parts.push_back([](float x, float y) { return sdf::Arc(x, y, 66, 64, 14, -0.85f, 0.85f, 6); });
            parts.push_back([](float x, float y) { return sdf::Arc(x, y, 66, 64, 26, -0.85f, 0.85f, 6); });
        } else {
            parts.push_back(Cap(76, 52, 96, 76, 4.5f));
            parts.push_back(Cap(96, 52, 76, 76, 4.5f));
        }
        return Any(parts);
    }
    if (name == "music" || name == "music_off") {
        // Two tilted note heads, a stem rising from each and a slanted beam across the stem tops.
        // The muted version only adds a diagonal slash, so both names keep the same note.
        std::vector<Sdf> parts = {[](float x, float y) { return sdf::Ellipse(x, y, 47, 84, 11, 8.5f, -0.35f); },
                                  [](float x, float y) { return sdf::Ellipse(x, y, 81, 76, 11, 8.5f, -0.35f); },
                                  Cap(56, 82, 56, 42, 3.2f), Cap(90, 74, 90, 34, 3.2f),
                                  Poly({{53, 38}, {93, 29}, {93, 42}, {53, 51}}, 1)};
        if (name == "music_off") parts.push_back(Cap(34, 34, 96, 96, 5));
        return Any(parts);
    }
    if (name == "settings") {
        std::vector<sdf::Vec2> gear;
        // Walks the gear outline in 48 steps of 7.5 degrees. Six steps make one tooth, which gives
        // 48 / 6 = 8 teeth; a step count that is not a multiple of 6 would leave a broken tooth
        // where the outline closes.
        for (int i = 0; i < 48; ++i) {
            float a = 2 * kPi * i / 48;
            int phase = i % 6;
            // Phases 1 to 3 lie on the tooth tip at radius 36, phases 0, 4 and 5 in the gap at
            // radius 27. For example i = 7 has phase 1 and starts the second tooth.
            float r = (phase == 1 || phase == 2 || phase == 3) ? 36 : 27;
            gear.push_back({64 + r * std::cos(a), 64 + r * std::sin(a)});
        }
        return [gear](float x, float y) {
            // The rounding is applied to the polygon before the hole is cut, so the centre hole
            // keeps its radius of 11.
            return std::max(sdf::Polygon(x, y, gear) - 1.5f, -sdf::Circle(x, y, 64, 64, 11));
        };
    }
    if (name == "hint") {
        // Bulb, neck and two shortening base lines, followed by five short rays around the glass.
        return Any({[](float x, float y) { return sdf::Circle(x, y, 64, 54, 22); },
                    [](float x, float y) { return sdf::RoundRect(x, y, 64, 78, 11, 8, 3); }, Cap(54, 91, 74, 91, 3.5f),
                    Cap(58, 99, 70, 99, 3), Cap(64, 18, 64, 23, 2.5f), Cap(33, 30, 37, 34, 2.5f),
                    Cap(95, 30, 91, 34, 2.5f), Cap(26, 56, 31, 56, 2.5f), Cap(102, 56, 97, 56, 2.5f)});
    }
    if (name == "undo") {
        // The arc begins at -3.05 radians, which is about (44, 64), and runs over the top to the
        // lower right. The arrow shares x = 44 and points down, so it continues the arc's left
        // end; moving the arc means moving the arrow too.
        return Any({[](float x, float y) { return sdf::Arc(x, y, 68, 66, 24, -3.05f, 1.3f, 9); },
                    Poly(sdf::Arrow(44, 84, 0, 1, 20, 14), 1)});
    }
    if (name == "redo") {
        // Undo seen in a mirror: the arrow turns the other way.
        Sdf undo = Symbol("undo");
        // Mirrors about x = 64: a pixel at x = 84 reads the undo symbol at x = 44, which puts the
        // arrowhead on the right. Any change to undo carries over.
        return [undo](float x, float y) { return undo(128 - x, y); };
    }
    if (name == "shuffle") {
        // Two bent strands that swap heights between y = 46 and y = 82, each made of three
        // capsules and an arrowhead. Neighbouring capsules share an end point, so their round ends
        // close the bends.
        return Any({Cap(32, 46, 50, 46, 4.5f), Cap(50, 46, 76, 82, 4.5f), Cap(76, 82, 86, 82, 4.5f),
                    Poly(sdf::Arrow(100, 82, 1, 0, 16, 12), 1), Cap(32, 82, 50, 82, 4.5f), Cap(50, 82, 76, 46, 4.5f),
                    Cap(76, 46, 86, 46, 4.5f), Poly(sdf::Arrow(100, 46, 1, 0, 16, 12), 1)});
    }
    if (name == "theme") {
        // Two tiles, one lying behind the other: the tile sets and backgrounds to choose from.
        return Any({[](float x, float y) { return sdf::Ring(sdf::RoundRect(x, y, 52, 54, 19, 25, 6), 3.5f); },
                    [](float x, float y) {
                        return std::max(sdf::RoundRect(x, y, 76, 74, 19, 25, 6), -sdf::Circle(x, y, 76, 74, 8));
                    }});
    }
    if (name == "pause") return Any({Cap(52, 42, 52, 86, 8), Cap(77, 42, 77, 86, 8)});
    if (name == "home") {
        return Any({Poly({{64, 28}, {102, 62}, {26, 62}}, 3), [](float x, float y) {
                        // The door reaches down to y = 100 while the wall ends at y = 98, so the
                        // cut runs through the bottom edge and leaves no sill.
                        return std::max(sdf::RoundRect(x, y, 64, 78, 25, 20, 3),
                                        -sdf::RoundRect(x, y, 64, 88, 7, 12, 2));
                    }});
    }
    if (name == "back") return Any({Cap(50, 64, 92, 64, 7), Poly(sdf::Arrow(28, 64, -1, 0, 28, 24), 2)});
    if (name == "close") return Any({Cap(44, 44, 84, 84, 8), Cap(84, 44, 44, 84, 8)});
    if (name == "play") return Poly({{50, 36}, {94, 64}, {50, 92}}, 4);
    if (name == "arrow_left") return Any({Cap(74, 36, 48, 64, 8), Cap(48, 64, 74, 92, 8)});
    if (name == "arrow_right") return Any({Cap(54, 36, 80, 64, 8), Cap(80, 64, 54, 92, 8)});
    if (name == "calendar") {
        // A page with two rings on top and a grid of days cut out of it.
        auto page = [](float x, float y) { return sdf::RoundRect(x, y, 64, 70, 34, 30, 6); };
        // The six day holes sit at x = 46, 64 and 82 in rows at y = 68 and 84. They are cut from
        // the page before the two rings are joined on, so the cutting cannot touch the rings.
        return [=](float x, float y) {
            float holes = 1e9f;
            for (int row = 0; row < 2; ++row)
                for (int col = 0; col < 3; ++col)
                    holes = std::min(holes, sdf::RoundRect(x, y, 46 + col * 18.0f, 68 + row * 16.0f, 5, 4.5f, 1.5f));
            float d = std::max(page(x, y), -holes);
            d = std::min(d, sdf::Capsule(x, y, 48, 32, 48, 44, 4));
            return std::min(d, sdf::Capsule(x, y, 80, 32, 80, 44, 4));
        };
    }
    if (name == "trophy") {
        return [](float x, float y) {
            // The term 32 - y is positive above y = 32, so the maximum slices off the top of the
            // ellipse and leaves a cup with a flat rim.
            float d = std::max(sdf::Ellipse(x, y, 64, 36, 26, 36), 32 - y);
            d = std::min(d, sdf::Arc(x, y, 40, 48, 11, kPi * 0.5f, kPi * 1.5f, 6));
            d = std::min(d, sdf::Arc(x, y, 88, 48, 11, -kPi * 0.5f, kPi * 0.5f, 6));
            d = std::min(d, sdf::RoundRect(x, y, 64, 82, 6, 10, 2));
            return std::min(d, sdf::RoundRect(x, y, 64, 96, 22, 6, 3));
        };
    }
    // An unknown name yields a shape that is far away everywhere, so callers always get a callable
    // function and simply paint nothing with it.
    return [](float, float) { return 1e9f; };
}

// Round glossy button base with a white symbol and its soft drop.
// `greyed`: the same button in flat greys, for a control that cannot be used now.
Canvas ToolIcon(const std::string& name, bool greyed = false)
{
    Canvas c(128, 128);
    Color top = Hex(0xFFCB4D), bottom = Hex(0xF28A1E), lip = Hex(0xBE5F12);
    if (greyed) top = Hex(0xC9C6C1), bottom = Hex(0x9B9893), lip = Hex(0x6F6C68);
    if (name == "close") top = Hex(0xFF8A78), bottom = Hex(0xE2463B), lip = Hex(0xA42C25);
    if (name == "play") top = Hex(0x8EE06A), bottom = Hex(0x3DA93A), lip = Hex(0x2A7A2A);
    // The disc spans y = 6 to 116, the same range as its gradient below. The space under it is for
    // the lip, which ends at y = 122, and for the shadow.
    auto disc = [](float x, float y) { return sdf::Circle(x, y, 64, 61, 55); };
    draw::Shadow(c, disc, 0, 9, 5, 0.3f);
    // Reading the disc at y - 6 shifts it 6 pixels down. Because the real disc is painted over it
    // next, only a crescent remains visible at the bottom, which looks like the button's
    // thickness.
    draw::Shape(
        c, [&](float x, float y) { return disc(x, y - 6); }, lip);
    draw::Shape(c, disc, paint::Vertical{6, 116, top, bottom});
    draw::Shape(
        c, [](float x, float y) { return sdf::Ellipse(x, y, 64, 36, 38, 20); },
        paint::Vertical{14, 56, Color{1, 1, 1, 0.5f}, Color{1, 1, 1, 0.03f}}, 2.0f);
    draw::Shape(
        c, [&](float x, float y) { return sdf::Ring(disc(x, y), 3); }, WithAlpha(Darken(lip, 0.1f), 0.7f));
    Sdf sym = Symbol(name);
    // Symbols are drawn slightly smaller than their 128-px design so they sit inside the disc.
    auto fitted = [&](float dx, float dy) {
        // Maps a canvas pixel back into the design space, so dividing by 0.82 shrinks the symbol:
        // canvas x = 105 reads design x = 64 + 41 / 0.82 = 114. Multiplying the result by 0.82
        // turns it back into canvas pixels and keeps edge softness true. The offsets are copied
        // because they end with the outer call, while `sym` is held by reference and must outlive
        // the function.
        return [&, dx, dy](float x, float y) {
            return sym(64 + (x - 64 - dx) / 0.82f, 64 + (y - 61 - dy) / 0.82f) * 0.82f;
        };
    };
    // The same symbol, 3 pixels lower and in a dark lip colour, goes first so that the white one
    // leaves it showing as a drop shadow.
    draw::Shape(c, fitted(0, 3), WithAlpha(Darken(lip, 0.2f), 0.6f), 1.5f);
    draw::Shape(c, fitted(0, 0), Hex(0xFFFFFF));
    return c;
}

void Star(Canvas& c, float cx, float cy, float ro, Color top, Color bottom, Color edge, bool gloss)
{
    // Sizes follow `ro`, so the star can be drawn at another scale. The rounding adds to the
    // radius: with ro = 56 the tips reach about 56 + 3.4 pixels from the centre, which the canvas
    // must have room for.
    auto pts = sdf::StarPoints(cx, cy, 5, ro, ro * 0.47f);
    auto f = [&](float x, float y) { return sdf::Polygon(x, y, pts) - ro * 0.06f; };
    draw::Shadow(c, f, 0, 4, 5, 0.28f);
    draw::Shape(c, f, paint::Vertical{cy - ro, cy + ro, top, bottom});
    draw::Shape(
        c, [&](float x, float y) { return sdf::Ring(f(x, y), ro * 0.08f); }, edge);
    if (gloss) {
        auto inner = sdf::StarPoints(cx, cy - ro * 0.08f, 5, ro * 0.55f, ro * 0.26f);
        // The term y - cy is negative only above the centre, so the maximum keeps just the upper
        // half of the smaller star as the shine.
        draw::Shape(
            c, [&](float x, float y) { return std::max(sdf::Polygon(x, y, inner), y - cy); }, Color{1, 1, 1, 0.45f},
            1.5f);
    }
}

// An alpha below 1 gives the flat, empty look: no shadow, no shine and no star. Alpha applies to
// the body fill only; the outline takes its transparency from `edge`, which is why cup_none passes
// an edge colour with its own 0.6.
Canvas Cup(Color top, Color bottom, Color edge, float alpha)
{
    Canvas c(128, 128);
    auto bowl = [](float x, float y) { return std::max(sdf::Ellipse(x, y, 64, 30, 34, 46), 20 - y); };
    // Bowl, handles, stem and two base plates overlap a little, for example the bowl ends at y =
    // 76 and the stem starts at y = 74. Joined as one distance, they get a single outline with no
    // lines across the joints.
    auto cup = [&](float x, float y) {
        float d = bowl(x, y);
        d = std::min(d, sdf::Arc(x, y, 32, 44, 14, kPi * 0.5f, kPi * 1.5f, 7));
        d = std::min(d, sdf::Arc(x, y, 96, 44, 14, -kPi * 0.5f, kPi * 0.5f, 7));
        d = std::min(d, sdf::RoundRect(x, y, 64, 86, 7, 12, 2));
        d = std::min(d, sdf::RoundRect(x, y, 64, 100, 22, 6, 3));
        d = std::min(d, sdf::RoundRect(x, y, 64, 112, 32, 7, 3));
        return d;
    };
    if (alpha >= 1) draw::Shadow(c, cup, 0, 4, 5, 0.25f);
    draw::Shape(c, cup, paint::Linear{34, 20, 94, 110, top, bottom}, 1.0f, alpha);
    draw::Shape(
        c, [&](float x, float y) { return sdf::Ring(cup(x, y), 2.5f); }, edge, 1.0f);
    if (alpha >= 1) {
        draw::Shape(
            c, [](float x, float y) { return sdf::Ellipse(x, y, 48, 40, 8, 16, 0.2f); }, Color{1, 1, 1, 0.5f}, 2.0f);
        // The star on the bowl is tinted from the cup's own top colour, so it suits every metal.
        auto pts = sdf::StarPoints(66, 44, 5, 13, 6);
        draw::Shape(
            c, [&](float x, float y) { return sdf::Polygon(x, y, pts); }, WithAlpha(Lighten(top, 0.5f), 0.9f));
    }
    return c;
}

}  // namespace

const std::vector<std::string>& IconPainter::ToolIcons()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Icon treats each name here as a button and also accepts it with "_disabled" appended.
    static const std::vector<std::string> n = {"sound",       "sound_off", "music",  "music_off", "settings",
                                               "hint",        "undo",      "redo",   "shuffle",   "pause",
                                               "home",        "back",      "close",  "play",      "arrow_left",
                                               "arrow_right", "calendar",  "trophy", "theme"};
    return n;
}

const std::vector<std::string>& IconPainter::PictureIcons()
{
    // Icon does not read this list but compares the names itself, so an entry added here also
    // needs its own branch there, or it comes out blank.
    static const std::vector<std::string> n = {"gift",       "lock",       "star_on",  "star_off",   "cup_none",
                                               "cup_bronze", "cup_silver", "cup_gold", "red_packet", "tick",
                                               "badge_new",  "day_done",   "heart"};
    return n;
}

Canvas IconPainter::Icon(const std::string& name)
{
    // Tool names go first and return at once. "undo_disabled" is in no list; it matches because
    // the suffix is added to "undo" for the comparison, and the plain name is then passed on with
    // the greyed flag.
    for (const auto& t : ToolIcons()) {
        if (t == name) return ToolIcon(name);
        if (t + "_disabled" == name) return ToolIcon(t, true);
    }
    Canvas c(128, 128);
    // The stars draw into `c` and fall through the remaining comparisons to the final return,
    // while the cups return a canvas of their own. A name that matches nothing leaves `c` blank.
    if (name == "star_on") Star(c, 64, 66, 56, Hex(0xFFE36B), Hex(0xF5A316), Hex(0xC8740E), true);
    if (name == "star_off") Star(c, 64, 66, 56, Hex(0xD9D2C8), Hex(0xA69D92), Hex(0x857B70), false);
    if (name == "cup_gold") return Cup(Hex(0xFFE36B), Hex(0xE39A12), Hex(0xB06E0C), 1);
    if (name == "cup_silver") return Cup(Hex(0xF4F7FA), Hex(0x9AA7B4), Hex(0x6C7886), 1);
    if (name == "cup_bronze") return Cup(Hex(0xF3BE8A), Hex(0xB0622A), Hex(0x7E4219), 1);
    if (name == "cup_none") return Cup(Hex(0xC9C2B9), Hex(0xA8A096), Hex(0x8E867C, 0.6f), 0.5f);
    if (name == "gift") {
        auto box = [](float x, float y) { return sdf::RoundRect(x, y, 64, 84, 38, 30, 5); };
        auto lid = [](float x, float y) { return sdf::RoundRect(x, y, 64, 52, 45, 12, 5); };
        // The shadow is cast by box and lid together, so the lid throws none onto the box and the
        // overlap is not darkened twice.
        draw::Shadow(
            c, [&](float x, float y) { return std::min(box(x, y), lid(x, y)); }, 0, 4, 5, 0.28f);
        // The two bow loops mirror each other: `side` moves the centre to x = 47 or 81 and flips
        // the tilt. They are drawn before the lid, which then covers their lower ends.
        for (float side : {-1.0f, 1.0f}) {
            draw::Shape(
                c,
                [=](float x, float y) {
                    return sdf::Ring(sdf::Ellipse(x, y, 64 + side * 17, 30, 17, 10, side * 0.5f), 7);
                },
                paint::Vertical{18, 42, Hex(0xFFE36B), Hex(0xE39A12)});
        }
        draw::Shape(c, box, paint::Vertical{54, 114, Hex(0xFF7A6B), Hex(0xD8352B)});
        draw::Shape(c, lid, paint::Vertical{40, 64, Hex(0xFF8F80), Hex(0xE2463B)});
        draw::Shape(
            c,
            [](float x, float y) {
                // The strip alone would run from y = 38 to 118. Intersecting it with box and lid
                // trims the ribbon to the gift's own outline; these rectangles must match `box`
                // and `lid` above.
                return std::max(
                    sdf::RoundRect(x, y, 64, 78, 9, 40, 0),
                    std::min(sdf::RoundRect(x, y, 64, 84, 38, 30, 5), sdf::RoundRect(x, y, 64, 52, 45, 12, 5)));
            },
            paint::Vertical{40, 114, Hex(0xFFE36B), Hex(0xE39A12)});
        draw::Shape(
            c, [](float x, float y) { return sdf::Circle(x, y, 64, 38, 8); }, Hex(0xF2B01E));
        draw::Shape(
            c, [](float x, float y) { return sdf::RoundRect(x, y, 40, 48, 14, 3, 2); }, Color{1, 1, 1, 0.4f});
    }
    if (name == "lock") {
        Color steel = Hex(0x8B95A3);
        // From pi to 2 pi the sine is negative, which is upward here, so this is the top half of
        // the shackle. Its ends at x = 42 and 86 are continued by the two capsules, whose lower
        // ends disappear behind the body.
        draw::Shape(
            c, [](float x, float y) { return sdf::Arc(x, y, 64, 50, 22, kPi, 2 * kPi, 11); },
            paint::Vertical{20, 60, Hex(0xC9D1DB), steel});
        draw::Shape(
            c,
            [](float x, float y) {
                return std::min(sdf::Capsule(x, y, 42, 50, 42, 62, 5.5f), sdf::Capsule(x, y, 86, 50, 86, 62, 5.5f));
            },
            steel);
        auto body = [](float x, float y) { return sdf::RoundRect(x, y, 64, 86, 38, 30, 9); };
        draw::Shadow(c, body, 0, 4, 5, 0.28f);
        draw::Shape(c, body, paint::Vertical{56, 116, Hex(0xFFE36B), Hex(0xE39A12)});
        draw::Shape(
            c, [&](float x, float y) { return sdf::Ring(body(x, y), 3); }, Hex(0xB06E0C));
        draw::Shape(
            c,
            [](float x, float y) {
                // The keyhole is a round opening joined to a slot; both start near y = 83, so they
                // merge into one shape.
                return std::min(sdf::Circle(x, y, 64, 82, 8), sdf::Capsule(x, y, 64, 84, 64, 100, 3.5f));
            },
            Hex(0x7A4A0E));
    }
    // The taken tick; the calendar marks a solved day with the same seal.
    if (name == "tick" || name == "day_done") {
        auto disc = [](float x, float y) { return sdf::Circle(x, y, 64, 64, 50); };
        draw::Shadow(c, disc, 0, 4, 5, 0.3f);
        draw::Shape(c, disc, paint::Vertical{14, 114, Hex(0x8EE06A), Hex(0x3DA93A)});
        draw::Shape(
            c, [&](float x, float y) { return sdf::Ring(disc(x, y), 4); }, Hex(0x2A7A2A));
        draw::Shape(
            c, [](float x, float y) { return sdf::Ellipse(x, y, 48, 38, 22, 10, -0.5f); }, Color{1, 1, 1, 0.35f});
        draw::Shape(
            c,
            [](float x, float y) {
                // The two strokes share the point (57, 83), so their round ends form the corner of
                // the tick.
                return std::min(sdf::Capsule(x, y, 40, 66, 57, 83, 8), sdf::Capsule(x, y, 57, 83, 90, 46, 8));
            },
            Hex(0xFFFFFF));
    }
    if (name == "badge_new") {
        // Twelve shallow points, with radii 58 and 47, give a seal rather than a star. The lambda
        // below holds them by reference, so they must stay alive through the drawing calls.
        const auto points = sdf::StarPoints(64, 64, 12, 58, 47);
        auto burst = [&](float x, float y) { return sdf::Polygon(x, y, points); };
        draw::Shadow(c, burst, 0, 4, 5, 0.3f);
        draw::Shape(c, burst, paint::Vertical{6, 122, Hex(0xFF7A6B), Hex(0xD8352B)});
        draw::Shape(
            c, [&](float x, float y) { return sdf::Ring(burst(x, y), 3); }, Hex(0xA42C25));
        draw::Shape(
            c,
            [](float x, float y) {
                return std::min(sdf::Capsule(x, y, 64, 36, 64, 70, 8), sdf::Circle(x, y, 64, 92, 8.5f));
            },
            Hex(0xFFFFFF));
    }
    if (name == "heart") {
        auto heart = [](float x, float y) {
            // Two overlapping circles form the lobes, and a triangle rounded by 4 pixels fills the
            // space between them down to the tip, which lands at about y = 116.
            const float lobes = std::min(sdf::Circle(x, y, 42, 48, 28), sdf::Circle(x, y, 86, 48, 28));
            return std::min(lobes, sdf::Polygon(x, y, {{17, 58}, {111, 58}, {64, 112}}) - 4);
        };
        draw::Shadow(c, heart, 0, 4, 5, 0.3f);
        draw::Shape(c, heart, paint::Vertical{20, 114, Hex(0xFF6B7A), Hex(0xD21F3C)});
        draw::Shape(
            c, [&](float x, float y) { return sdf::Ring(heart(x, y), 3); }, Hex(0x9C1430));
        draw::Shape(
            c, [](float x, float y) { return sdf::Ellipse(x, y, 40, 40, 12, 7, -0.6f); }, Color{1, 1, 1, 0.45f});
    }
    if (name == "red_packet") {
        auto env = [](float x, float y) { return sdf::RoundRect(x, y, 64, 66, 40, 54, 9); };
        draw::Shadow(c, env, 0, 4, 5, 0.3f);
        draw::Shape(c, env, paint::Vertical{12, 120, Hex(0xFF5A4E), Hex(0xC41E1E)});
        // The flap is the part of the envelope inside a wide ellipse that reaches down to y = 54.
        // The gold seal, centred at y = 52, is drawn later and covers the flap's lowest edge.
        draw::Shape(
            c, [&](float x, float y) { return std::max(env(x, y), sdf::Ellipse(x, y, 64, 24, 56, 30)); },
            Hex(0xA8171A));
        draw::Shape(
            c, [&](float x, float y) { return sdf::Ring(env(x, y), 2.5f); }, Hex(0x8E1215));
        draw::Shape(
            c, [](float x, float y) { return sdf::Circle(x, y, 64, 52, 15); },
            paint::Vertical{37, 67, Hex(0xFFE36B), Hex(0xE39A12)});
        draw::Shape(
            c, [](float x, float y) { return sdf::RoundRect(x, y, 64, 52, 5, 5, 1); }, Hex(0xB06E0C));
        draw::Shape(
            c, [](float x, float y) { return sdf::Ring(sdf::RoundRect(x, y, 64, 90, 24, 16, 4), 2.5f); },
            Hex(0xFFD23F, 0.8f));
    }
    return c;
}

Canvas IconPainter::Wheel()
{
    const int S = 720;
    const float C = S / 2.0f;
    Canvas c(S, S);
    static const std::uint32_t seg[8] = {0xFF6B6B, 0xFFD166, 0x5DD39E, 0x4CC9F0,
                                         0xFF9F43, 0xB388EB, 0xFF8FB1, 0x3DC1B8};
    draw::Shadow(
        c, [=](float x, float y) { return sdf::Circle(x, y, C, C, 344); }, 0, 8, 14, 0.35f);
    draw::Shape(
        c, [=](float x, float y) { return sdf::Circle(x, y, C, C, 350); },
        paint::Vertical{0, 720, Hex(0xFFE36B), Hex(0xD98A0E)});
    draw::Shape(
        c, [=](float x, float y) { return sdf::Circle(x, y, C, C, 318); }, Hex(0xB3261E));
    auto segments = [=](float x, float y) {
        // atan2 is zero to the right and grows clockwise because y points down. The quarter turn
        // moves zero to the top, and the extra pi / 8 centres segment 0 there. Straight up gives
        // pi / 8 and segment 0; straight right gives 5 pi / 8 and segment 2.
        float a = std::atan2(y - C, x - C) + kPi / 2 + kPi / 8;
        while (a < 0) a += 2 * kPi;
        // The remainder matters when a tiny negative angle plus a full turn rounds up to exactly 2
        // pi: the quotient is then 8, which would read past the end of `seg`.
        int i = int(a / (2 * kPi / 8)) % 8;
        // Colours run from lightened at the centre to full strength at radius 300. The disc is 302
        // wide in radius, hence the clamp to 1 in the mix.
        float r = std::hypot(x - C, y - C) / 300;
        return Mix(Lighten(Hex(seg[i]), 0.25f), Hex(seg[i]), std::min(1.0f, r));
    };
    draw::Shape(
        c, [=](float x, float y) { return sdf::Circle(x, y, C, C, 302); }, segments);
    for (int i = 0; i < 8; ++i) {
        float a = -kPi / 2 - kPi / 8 + i * kPi / 4;
        draw::Shape(
            c,
            [=](float x, float y) {
                return sdf::Capsule(x, y, C, C, C + 300 * std::cos(a), C + 300 * std::sin(a), 3.5f);
            },
            Color{1, 1, 1, 0.9f});
    }
    // The studs sit at radius 334, midway across the rim between 318 and 350. Each glow is laid
    // down before its stud, and since 24 is even the two colours still alternate where the circle
    // closes.
    for (int i = 0; i < 24; ++i) {
        float a = 2 * kPi * i / 24;
        float bx = C + 334 * std::cos(a), by = C + 334 * std::sin(a);
        draw::Shape(
            c, [=](float x, float y) { return sdf::Circle(x, y, bx, by, 16); }, Hex(0xFFF6C8, 0.6f), 10.0f);
        draw::Shape(
            c, [=](float x, float y) { return sdf::Circle(x, y, bx, by, 8); }, (i % 2) ? Hex(0xFFFFFF) : Hex(0xFFF1A8));
    }
    draw::Shape(
        c, [=](float x, float y) { return sdf::Ring(sdf::Circle(x, y, C, C, 302), 5); }, Hex(0xFFE9A8));
    // Drawn after the dividers, so the hub hides the point where all eight meet.
    auto hub = [=](float x, float y) { return sdf::Circle(x, y, C, C, 62); };
    draw::Shadow(c, hub, 0, 6, 10, 0.35f);
    draw::Shape(c, hub, paint::Vertical{C - 62, C + 62, Hex(0xFFE98A), Hex(0xE39A12)});
    draw::Shape(
        c, [=](float x, float y) { return sdf::Ring(hub(x, y), 6); }, Hex(0xB06E0C));
    draw::Shape(
        c, [=](float x, float y) { return sdf::Ellipse(x, y, C, C - 26, 38, 18); }, Color{1, 1, 1, 0.5f}, 3.0f);
    return c;
}

Canvas IconPainter::WheelPointer()
{
    Canvas c(120, 170);
    auto f = [](float x, float y) {
        // Only the triangle is enlarged by 4, not the circle. Its tip therefore reaches y = 164,
        // just inside the canvas height of 170.
        return std::min(sdf::Circle(x, y, 60, 58, 46), sdf::Polygon(x, y, {{22, 78}, {98, 78}, {60, 160}}) - 4);
    };
    draw::Shadow(c, f, 0, 5, 6, 0.35f);
    draw::Shape(c, f, paint::Vertical{10, 160, Hex(0xFF7A6B), Hex(0xC41E1E)});
    draw::Shape(
        c, [&](float x, float y) { return sdf::Ring(f(x, y), 6); },
        paint::Vertical{10, 160, Hex(0xFFE36B), Hex(0xD98A0E)});
    draw::Shape(
        c, [](float x, float y) { return sdf::Circle(x, y, 60, 58, 16); },
        paint::Vertical{42, 74, Hex(0xFFF1A8), Hex(0xE39A12)});
    draw::Shape(
        c, [](float x, float y) { return sdf::Ellipse(x, y, 48, 36, 16, 8, -0.4f); }, Color{1, 1, 1, 0.5f}, 2.0f);
    return c;
}

// Zero selects the first portrait and any other value the second. The figure is painted on a
// separate canvas, trimmed to the disc and then laid over the background; without the trim the
// shoulders would stick out of the circle.
Canvas IconPainter::Avatar(int which)
{
    const int S = 256;
    Canvas c(S, S);
    Color bg0 = which == 0 ? Hex(0xFFC7D9) : Hex(0xA8DDF7), bg1 = which == 0 ? Hex(0xF58AB0) : Hex(0x4EA8DE);
    Color skin = Hex(0xFFDCC0), skinShade = Hex(0xF2BE9C);
    Color hair = which == 0 ? Hex(0x3A2A2E) : Hex(0x4A3020);
    auto disc = [](float x, float y) { return sdf::Circle(x, y, 128, 128, 124); };
    draw::Shape(c, disc, paint::Vertical{0, 256, bg0, bg1});
    Canvas face(S, S);
    // Shoulders.
    draw::Shape(
        face, [](float x, float y) { return sdf::Ellipse(x, y, 128, 262, 92, 62); },
        which == 0 ? paint::Vertical{200, 260, Hex(0xE2463B), Hex(0xB3261E)}
                   : paint::Vertical{200, 260, Hex(0x3DA93A), Hex(0x2A7A2A)});
    draw::Shape(
        face, [](float x, float y) { return sdf::RoundRect(x, y, 128, 196, 16, 22, 8); }, skinShade);
    // This hair has to come before the face, which covers its middle and leaves only a frame
    // around the head. The fringe is added after the face for the opposite reason.
    if (which == 0) {
        draw::Shape(
            face, [](float x, float y) { return sdf::Ellipse(x, y, 128, 140, 78, 86); }, hair);  // hair behind
        draw::Shape(
            face, [](float x, float y) { return sdf::Circle(x, y, 70, 58, 26); }, hair);
        draw::Shape(
            face, [](float x, float y) { return sdf::Circle(x, y, 186, 58, 26); }, hair);
        draw::Shape(
            face, [](float x, float y) { return sdf::Capsule(x, y, 60, 72, 82, 60, 4); }, Hex(0xFF5A6E));
        draw::Shape(
            face, [](float x, float y) { return sdf::Capsule(x, y, 196, 72, 174, 60, 4); }, Hex(0xFF5A6E));
    }
    draw::Shape(
        face, [](float x, float y) { return sdf::Ellipse(x, y, 128, 128, 62, 70); },
        paint::Vertical{60, 200, skin, skinShade});
    draw::Shape(
        face, [](float x, float y) { return sdf::Ellipse(x, y, 64, 132, 10, 15); }, skinShade);
    draw::Shape(
        face, [](float x, float y) { return sdf::Ellipse(x, y, 192, 132, 10, 15); }, skinShade);
    if (which == 0) {
        draw::Shape(
            face,
            [](float x, float y) {
                // Keeps the hair above a line that lies at y = 100 in the middle and rises to both
                // sides, for example to y = 90 at x = 168.
                return std::max(sdf::Ellipse(x, y, 128, 92, 68, 44), y - 100 + 0.25f * std::fabs(x - 128));
            },
            hair);
    } else {
        draw::Shape(
            face,
            [](float x, float y) {
                // A slanted cut makes a side parting: the hair ends at y = 89 for x = 78 and at y
                // = 111 for x = 178.
                return std::max(sdf::Ellipse(x, y, 128, 98, 70, 52), y - (100 + 0.22f * (x - 128)));
            },
            hair);
        draw::Shape(
            face, [](float x, float y) { return sdf::Ellipse(x, y, 150, 86, 30, 14, 0.4f); }, Lighten(hair, 0.1f));
    }
    // Eyes, brows, blush and smile.
    for (float ex : {100.0f, 156.0f}) {
        draw::Shape(
            face, [=](float x, float y) { return sdf::Ellipse(x, y, ex, 136, 8, 11); }, Hex(0x2B1E1E));
        draw::Shape(
            face, [=](float x, float y) { return sdf::Circle(x, y, ex + 2.5f, 132, 3); }, Hex(0xFFFFFF));
        draw::Shape(
            face, [=](float x, float y) { return sdf::Arc(x, y, ex, 124, 14, -2.4f, -0.74f, 3.5f); },
            Darken(hair, 0.1f));
        draw::Shape(
            face, [=](float x, float y) { return sdf::Ellipse(x, y, ex + (ex < 128 ? -10 : 10), 160, 12, 7); },
            Hex(0xFF8FA3, 0.55f), 5.0f);
    }
    draw::Shape(
        face, [](float x, float y) { return sdf::Arc(x, y, 128, 158, 16, 0.45f, 2.7f, 4.5f); }, Hex(0xB8485A));
    // The mask is a white copy of the background disc on a canvas of the same size, built and
    // passed on in one expression. Trimming must happen before the figure is drawn onto `c`.
    face.ClipTo([&] {
        Canvas m(S, S);
        draw::Shape(m, disc, Hex(0xFFFFFF));
        return m;
    }());
    c.Draw(face, 0, 0);
    // Adding 3 to the distance shrinks the traced circle from radius 124 to 121, so the white rim
    // lies inward instead of straddling the disc's edge.
    draw::Shape(
        c, [&](float x, float y) { return sdf::Ring(disc(x, y) + 3, 6); }, Hex(0xFFFFFF));
    return c;
}

Canvas IconPainter::Handle(bool up)
{
    Canvas c(192, 64);
    auto pill = [](float x, float y) { return sdf::RoundRect(x, y, 96, 32, 90, 28, 28); };
    draw::Shape(c, pill, Color{0.08f, 0.06f, 0.1f, 0.72f});
    draw::Shape(
        c, [&](float x, float y) { return sdf::Ring(pill(x, y), 2); }, Color{1, 1, 1, 0.35f});
    // Smaller y is higher, so pointing up puts the tip at 20 and the arms at 42; pointing down
    // swaps the order to 44 and 22.
    float tip = up ? 20 : 44, base = up ? 42 : 22;
    draw::Shape(c, Any({Cap(72, base, 96, tip, 5), Cap(96, tip, 120, base, 5)}), Hex(0xFFFFFF));
    return c;
}

}  // namespace ui
