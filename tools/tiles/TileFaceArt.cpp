/*
 * Paints the picture on a mahjong tile from a face number: Draw picks the method for a suit,
 * honour, flower or season, and these place text masks and filled shapes around cx_, cy_, with y
 * growing downwards. A shape is a distance function handed to Fill with an area and a paint. Later
 * fills cover earlier ones, so the order of the calls is part of the picture, and a slightly
 * offset copy in the engrave colour often comes first as a shadow. Glyph, Coin, Stick and
 * CornerNumber are the shared pieces.
 */
#include "tiles/TileFaceArt.h"

#include <cmath>
#include <vector>

#include "art/Paint.h"
#include "art/Sdf.h"

namespace tiles {

using namespace art;

namespace {

constexpr float kPi = 3.14159265f;

const char* kNumerals[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
// Indexed by face - 27, so the order here fixes which face number is which wind.
const char* kWinds[4] = {"東", "南", "西", "北"};
// The order must match the cases in Flower, since one index picks both the drawing and the
// character.
const char* kFlowers[4] = {"梅", "蘭", "菊", "竹"};
// Tied in the same way to the cases in Season.
const char* kSeasons[4] = {"春", "夏", "秋", "冬"};

}  // namespace

// The tests run upwards, so each range needs only its upper end, and each method gets a number
// counted from the start of its range. Face 12 becomes Dots(4), 29 the third wind and 40
// Season(2), the maple leaf. From 42 on nothing is drawn; the face must not be negative.
void TileFaceArt::Draw(int face)
{
    if (face < 9) return Characters(face + 1);
    if (face < 18) return Dots(face - 8);
    if (face < 27) return Bamboo(face - 17);
    if (face < 31) return Glyph(kWinds[face - 27], cx_, cy_, 86, 104, s_.ink, 2);
    if (face == 31) return Glyph("中", cx_, cy_, 82, 106, s_.red, 2);
    if (face == 32) return Glyph("發", cx_, cy_, 88, 106, s_.green, 2);
    if (face == 33) return WhiteDragon();
    if (face < 38) return Flower(face - 34);
    if (face < 42) return Season(face - 38);
}

// Fits the text into a box of w by h centred on x, y. The engraved copy goes down first, a little
// to the lower right, so that only its rim shows beside the coloured one.
void TileFaceArt::Glyph(const std::string& text, float x, float y, float w, float h, Color color, int outline)
{
    GlyphMask m = fonts_.Fit(FontBook::Face::Cjk, text, w, h, outline);
    c_.DrawMaskCentred(m, x + 1.2f, y + 1.4f, paint::Solid{s_.engrave});
    // The gradient spans the height of the mask and not of the box, so a glyph that came out lower
    // than h still runs from the light tone to the dark one.
    c_.DrawMaskCentred(m, x, y,
                       paint::Vertical{y - m.h / 2.0f, y + m.h / 2.0f, Lighten(color, 0.18f), Darken(color, 0.12f)});
}

void TileFaceArt::Characters(int n)
{
    // The numeral keeps one size for every tile; only a too-wide one shrinks.
    GlyphMask num = fonts_.Render(FontBook::Face::Cjk, kNumerals[n - 1], 52, 2);
    // Fitting every numeral to a box would blow up a flat one such as the single stroke of 一; this
    // way only one wider than 86 is fitted anew.
    if (num.w > 86) num = fonts_.Fit(FontBook::Face::Cjk, kNumerals[n - 1], 86, 46, 2);
    float ny = cy_ - 34;
    c_.DrawMaskCentred(num, cx_ + 1.2f, ny + 1.4f, paint::Solid{s_.engrave});
    // The gradient has a fixed span of 44 here, so strokes at the same height have the same tone
    // on all nine tiles.
    c_.DrawMaskCentred(num, cx_, ny, paint::Vertical{ny - 22, ny + 22, Lighten(s_.ink, 0.2f), s_.ink});
    // The suit character sits below the numeral, in a box from cy_ - 5 to cy_ + 63.
    Glyph("萬", cx_, cy_ + 29, 84, 68, s_.red, 2);
}

// Stacks discs and a ring from the largest to the smallest, each covering the middle of the one
// before. With r 20 the ring lies at radius 14, the inner disc has radius 8 and the eye 3.
void TileFaceArt::Coin(float x, float y, float r, Color color)
{
    // Limits a fill to a square a few pixels larger than the shape, which leaves room for soft
    // edges and the shadow's offset.
    auto box = [&](float rr, auto f, auto p) { c_.Fill(x - rr - 3, y - rr - 3, x + rr + 4, y + rr + 4, f, p); };
    // A blend of the tile's own two face colours, so the ring and the eye look like gaps through
    // which the tile shows.
    Color hole = Mix(s_.faceTop, s_.faceBottom, 0.3f);
    box(
        r + 1.5f, [&](float px, float py) { return sdf::Circle(px, py, x + 1.0f, y + 1.2f, r); },
        paint::Solid{s_.engrave});
    box(
        r, [&](float px, float py) { return sdf::Circle(px, py, x, y, r); },
        paint::Linear{x - r, y - r, x + r, y + r, Lighten(color, 0.28f), Darken(color, 0.12f)});
    // The lower limits on the ring's width here and on the eye below keep both visible on tiny
    // coins. They take effect only below a radius of about 9; Dots uses 13 to 24.
    box(
        r,
        [&](float px, float py) { return sdf::Ring(sdf::Circle(px, py, x, y, r * 0.70f), std::max(1.2f, r * 0.13f)); },
        paint::Solid{hole});
    box(
        r, [&](float px, float py) { return sdf::Circle(px, py, x, y, r * 0.40f); },
        paint::Solid{Darken(color, 0.15f)});
    box(
        r, [&](float px, float py) { return sdf::Circle(px, py, x, y, std::max(1.3f, r * 0.15f)); },
        paint::Solid{hole});
}

// Collects the coins of a number as offsets and colours, then draws them in one loop with a shared
// radius. The single dot is a large coin of its own and returns before that loop.
void TileFaceArt::Dots(int n)
{
    const float x = cx_, y = cy_;
    Color B = s_.blue, G = s_.green, R = s_.red;
    struct D {
        // Offset from the tile's centre; a negative dy is above it.
        float dx, dy;
        Color c;
    };
    std::vector<D> dots;
    float r = 14;
    switch (n) {
        case 1: {
            Color hole = Mix(s_.faceTop, s_.faceBottom, 0.3f);
            auto fill = [&](auto f, Color col) { c_.Fill(x - 48, y - 48, x + 48, y + 48, f, paint::Solid{col}); };
            fill([&](float px, float py) { return sdf::Circle(px, py, x + 1.2f, y + 1.5f, 42); }, s_.engrave);
            c_.Fill(
                x - 48, y - 48, x + 48, y + 48, [&](float px, float py) { return sdf::Circle(px, py, x, y, 42); },
                paint::Linear{x - 42, y - 42, x + 42, y + 42, Lighten(G, 0.25f), Darken(G, 0.1f)});
            // Sixteen small holes, 22.5 degrees apart, at radius 34. With their own 3.4 they reach
            // from 30.6 to 37.4 and so stay inside the green band, which shows between 28.5 and
            // 42.
            for (int i = 0; i < 16; ++i) {
                float a = 2 * kPi * i / 16;
                float ox = x + 34 * std::cos(a), oy = y + 34 * std::sin(a);
                fill([&](float px, float py) { return sdf::Circle(px, py, ox, oy, 3.4f); }, hole);
            }
            fill([&](float px, float py) { return sdf::Circle(px, py, x, y, 28.5f); }, hole);
            // From here inwards each fill leaves a rim of the previous one: red to 25, a thin ring
            // at 15, blue to 8.5 and the eye to 3.
            c_.Fill(
                x - 48, y - 48, x + 48, y + 48, [&](float px, float py) { return sdf::Circle(px, py, x, y, 25); },
                paint::Linear{x - 25, y - 25, x + 25, y + 25, Lighten(R, 0.25f), Darken(R, 0.1f)});
            fill([&](float px, float py) { return sdf::Ring(sdf::Circle(px, py, x, y, 15), 3.2f); }, hole);
            fill([&](float px, float py) { return sdf::Circle(px, py, x, y, 8.5f); }, B);
            fill([&](float px, float py) { return sdf::Circle(px, py, x, y, 3); }, hole);
            return;
        }
        case 2:
            r = 24;
            dots = {{0, -30, G}, {0, 30, B}};
            break;
        case 3:
            r = 18;
            dots = {{-26, -40, B}, {0, 0, R}, {26, 40, G}};
            break;
        case 4:
            r = 19;
            dots = {{-23, -27, B}, {23, -27, G}, {-23, 27, G}, {23, 27, B}};
            break;
        case 5:
            r = 16.5f;
            dots = {{-25, -38, B}, {25, -38, G}, {0, 0, R}, {-25, 38, G}, {25, 38, B}};
            break;
        case 6:
            r = 16;
            dots = {{-21, -40, G}, {21, -40, G}, {-21, 4, R}, {21, 4, R}, {-21, 42, R}, {21, 42, R}};
            break;
        case 7:
            r = 13;
            // The three green coins step down by 12 from left to right, making the slanted row
            // above the block of four.
            dots = {{-28, -47, G}, {0, -35, G}, {28, -23, G}, {-19, 12, R}, {19, 12, R}, {-19, 44, R}, {19, 44, R}};
            break;
        case 8:
            r = 13.5f;
            // i % 2 picks the column and i / 2, a whole-number division, the row: i 5 goes to the
            // right column at -45 + 60 = 15. The rows are 30 apart and a coin is 27 wide, so a gap
            // of 3 stays.
            for (int i = 0; i < 8; ++i) dots.push_back({(i % 2) ? 20.0f : -20.0f, -45.0f + 30.0f * (i / 2), B});
            break;
        case 9:
            r = 13.5f;
            for (int i = 0; i < 9; ++i) {
                Color col = i < 3 ? B : i < 6 ? R : G;
                // Fills row by row with one colour per row: i 5 is the right coin of the middle
                // row, at 29, 0, in red.
                dots.push_back({-29.0f + 29.0f * (i % 3), -40.0f + 40.0f * (i / 3), col});
            }
            break;
    }
    for (const D& d : dots) Coin(x + d.dx, y + d.dy, r, d.c);
}

// Draws one bamboo stick as a shadow, a dark outline, a shaded body, three nodes and a highlight,
// in that order. The two ends must differ, because their distance divides below.
void TileFaceArt::Stick(float ax, float ay, float bx, float by, float width, Color color)
{
    float rr = width / 2;
    // The margin of 4 must hold the nodes too: they reach 0.8 + 1.6 = 2.4 beyond the stick's side.
    float x0 = std::min(ax, bx) - rr - 4, x1 = std::max(ax, bx) + rr + 4;
    float y0 = std::min(ay, by) - rr - 4, y1 = std::max(ay, by) + rr + 4;
    float len = std::hypot(bx - ax, by - ay);
    float ux = (bx - ax) / len, uy = (by - ay) / len;  // along the stick
    // For a stick running straight down, the direction is (0, 1) and this vector is (-1, 0), to
    // the left. The body is dark on this side and light on the other, so swapping the two ends
    // moves the light to the other side.
    float nx = -uy, ny = ux;                           // across it
    Color dark = Darken(color, 0.35f);
    c_.Fill(
        x0, y0, x1 + 2, y1 + 2,
        [&](float px, float py) { return sdf::Capsule(px, py, ax + 1, ay + 1.2f, bx + 1, by + 1.2f, rr); },
        paint::Solid{s_.engrave});
    // The full width in dark; the body drawn over it is 1.6 narrower on each side, which leaves
    // this as an outline.
    c_.Fill(
        x0, y0, x1, y1, [&](float px, float py) { return sdf::Capsule(px, py, ax, ay, bx, by, rr); },
        paint::Solid{dark});
    // The body is lit on one side, like a round stem.
    c_.Fill(
        x0, y0, x1, y1, [&](float px, float py) { return sdf::Capsule(px, py, ax, ay, bx, by, rr - 1.6f); },
        paint::Linear{(ax + bx) / 2 + nx * rr, (ay + by) / 2 + ny * rr, (ax + bx) / 2 - nx * rr,
                      (ay + by) / 2 - ny * rr, Darken(color, 0.1f), Lighten(color, 0.35f)});
    // Nodes at both ends and in the middle.
    for (float t : {0.12f, 0.5f, 0.88f}) {
        // The centre of the node. On a stick 48 long the outer two sit 5.76 from its ends.
        float px0 = ax + (bx - ax) * t, py0 = ay + (by - ay) * t;
        float hw = rr + 0.8f;
        c_.Fill(
            x0 - 2, y0, x1 + 2, y1,
            [&](float px, float py) {
                // A short bar across the stick, reaching just past both sides so that the joint
                // looks thicker than the stem.
                return sdf::Capsule(px, py, px0 - nx * hw, py0 - ny * hw, px0 + nx * hw, py0 + ny * hw, 1.6f);
            },
            paint::Solid{dark});
    }
    // A highlight line down the stick.
    float hx = -nx * rr * 0.35f, hy = -ny * rr * 0.35f;
    // Drawn after the nodes, so it runs over them. It stops 5 short of each end and lies on the
    // lit side, 2.1 off the axis for a stick 12 wide.
    c_.Fill(
        x0, y0, x1, y1,
        [&](float px, float py) {
            return sdf::Capsule(px, py, ax + ux * 5 + hx, ay + uy * 5 + hy, bx - ux * 5 + hx, by - uy * 5 + hy, 0.9f);
        },
        paint::Solid{WithAlpha(Lighten(color, 0.7f), 0.8f)});
}

// Lists the sticks of a number and then draws them in that order, all 12 wide. One is shown as a
// bird instead of a stick.
void TileFaceArt::Bamboo(int n)
{
    if (n == 1) return Bird();
    const float x = cx_, y = cy_;
    Color G = s_.green, R = s_.red, B = s_.blue;
    struct S {
        // Absolute end points, unlike the offsets in Dots, because slanted sticks need both ends.
        float ax, ay, bx, by;
        Color c;
    };
    std::vector<S> sticks;
    const float w = 12;
    // Adds an upright stick from its centre offset and half its length, running from top to
    // bottom, so all of these are lit on the same side. vert(0, -30, 24, G) runs from y - 54 to y
    // - 6.
    auto vert = [&](float dx, float dy, float half, Color c) {
        sticks.push_back({x + dx, y + dy - half, x + dx, y + dy + half, c});
    };
    switch (n) {
        case 2:
            // The round ends add another 6 to each stick, so the upper one ends at the tile's
            // centre, just where the lower one begins.
            vert(0, -30, 24, G);
            vert(0, 30, 24, B);
            break;
        case 3:
            vert(0, -30, 24, G);
            vert(-18, 30, 24, G);
            vert(18, 30, 24, G);
            break;
        case 4:
            vert(-18, -30, 24, G);
            vert(18, -30, 24, B);
            vert(-18, 30, 24, B);
            vert(18, 30, 24, G);
            break;
        case 5:
            vert(-28, -30, 24, G);
            vert(28, -30, 24, B);
            vert(0, 0, 24, R);
            vert(-28, 30, 24, B);
            vert(28, 30, 24, G);
            break;
        case 6:
            // i % 3 is the column and i < 3 the upper row: i 4 is the middle stick of the lower
            // row, in blue.
            for (int i = 0; i < 6; ++i) vert(-28.0f + 28.0f * (i % 3), i < 3 ? -30.0f : 30.0f, 24, i < 3 ? G : B);
            break;
        case 7:
            // Three rows must share the height, so half the length drops from 24 to 16 here and 17
            // below. The red stick is added first, and the middle one of the next row overlaps its
            // lower end slightly.
            vert(0, -42, 16, R);
            for (int i = 0; i < 6; ++i) vert(-28.0f + 28.0f * (i % 3), i < 3 ? -2.0f : 40.0f, 17, i < 3 ? G : B);
            break;
        case 8:
            vert(-37, -30, 24, G);
            vert(37, -30, 24, G);
            vert(-37, 30, 24, B);
            vert(37, 30, 24, B);
            // The slanted pairs lean together towards the upper and lower edge, forming an M with
            // the uprights above and its mirror image, a W, below.
            sticks.push_back({x - 21, y - 6, x - 6, y - 53, G});
            sticks.push_back({x + 21, y - 6, x + 6, y - 53, G});
            sticks.push_back({x - 21, y + 6, x - 6, y + 53, B});
            sticks.push_back({x + 21, y + 6, x + 6, y + 53, B});
            break;
        case 9:
            // Three rows of three, 41 apart, with the colour chosen by column: i 7 is the middle
            // stick of the bottom row and therefore red.
            for (int i = 0; i < 9; ++i)
                vert(-28.0f + 28.0f * (i % 3), -41.0f + 41.0f * (i / 3), 16, (i % 3 == 1) ? R : G);
            break;
    }
    for (const S& s : sticks) Stick(s.ax, s.ay, s.bx, s.by, w, s.c);
}

// Builds the bird from back to front: branch, tail, legs, body, wing, neck, head. Moving a part to
// another place in this order changes what covers it.
void TileFaceArt::Bird()
{
    const float x = cx_, y = cy_;
    Color G = s_.green, R = s_.red, B = s_.blue;
    Color gold = Hex(0xE8A21C);
    // One area of 110 by 140 serves all parts, so a part moved beyond it would be cut off.
    auto fill = [&](auto f, auto p) { c_.Fill(x - 55, y - 70, x + 55, y + 70, f, p); };
    auto solid = [](Color c) { return paint::Solid{c}; };
    // Branch the bird stands on.
    fill([&](float px, float py) { return sdf::Capsule(px, py, x - 40, y + 50, x + 40, y + 42, 3.2f); },
         solid(Hex(0x7A4B25)));
    fill([&](float px, float py) { return sdf::Ellipse(px, py, x + 30, y + 36, 7, 3.5f, -0.5f); }, solid(G));
    // Tail fan with eye spots.
    for (int i = 0; i < 5; ++i) {
        // Five feathers fan out to the right and upwards, from 0.15 to 1.27 radians, about 9 to 73
        // degrees.
        float a = 0.15f + 0.28f * i;
        // The 20 added to ey is taken off again wherever it is used, so the tip of a feather lies
        // at y + 4 - 39.6 * sin(a). Both places have to change together.
        float ex = x + 6 + 44 * std::cos(a), ey = y + 4 - 44 * std::sin(a) * 0.9f + 20;
        fill([&](float px, float py) { return sdf::Capsule(px, py, x + 6, y + 14, ex, ey - 20, 5.5f); },
             solid(Darken(G, 0.05f)));
        // The eye spot is three discs on the feather's tip, drawn from the largest to the smallest
        // so that each leaves a rim.
        fill([&](float px, float py) { return sdf::Circle(px, py, ex, ey - 20, 6.5f); }, solid(Lighten(G, 0.15f)));
        fill([&](float px, float py) { return sdf::Circle(px, py, ex, ey - 20, 3.8f); }, solid(B));
        fill([&](float px, float py) { return sdf::Circle(px, py, ex, ey - 20, 1.6f); }, solid(gold));
    }
    // Legs.
    fill([&](float px, float py) { return sdf::Capsule(px, py, x - 10, y + 24, x - 12, y + 45, 1.6f); }, solid(gold));
    // The legs come before the body, which then hides their upper ends.
    fill([&](float px, float py) { return sdf::Capsule(px, py, x - 1, y + 24, x + 1, y + 44, 1.6f); }, solid(gold));
    // Body and wing.
    fill([&](float px, float py) { return sdf::Ellipse(px, py, x - 6, y + 6, 17, 22, -0.35f); },
         paint::Linear{x - 20, y - 16, x + 10, y + 28, Lighten(G, 0.3f), Darken(G, 0.15f)});
    // The wing lies on the body, darker than it, so that the three light feather lines drawn next
    // stand out.
    fill([&](float px, float py) { return sdf::Ellipse(px, py, x + 1, y + 8, 8, 17, -0.55f); }, solid(Darken(G, 0.3f)));
    for (int i = 0; i < 3; ++i)
        fill(
            [&](float px, float py) {
                return sdf::Capsule(px, py, x - 2 + i * 3, y + 2 + i * 4, x + 8 + i * 2, y + 18 + i * 3, 0.9f);
            },
            solid(Lighten(G, 0.4f)));
    // Head, crest, eye and beak.
    fill([&](float px, float py) { return sdf::Capsule(px, py, x - 14, y - 8, x - 16, y - 24, 6.5f); },
         solid(Lighten(G, 0.15f)));
    // The disc covers the top of the neck, so no joint shows.
    fill([&](float px, float py) { return sdf::Circle(px, py, x - 17, y - 30, 11); },
         paint::Linear{x - 26, y - 40, x - 8, y - 20, Lighten(R, 0.25f), Darken(R, 0.1f)});
    // The three crest feathers start 3 apart at the top of the head and end 7 apart, which spreads
    // them.
    for (int i = 0; i < 3; ++i)
        fill([&](float px,
                 float py) { return sdf::Capsule(px, py, x - 17 + i * 3, y - 40, x - 20 + i * 7, y - 52 + i, 1.6f); },
             solid(R));
    // A second loop puts the beads over all the feathers. Its centres repeat the end points used
    // above and must stay equal to them.
    for (int i = 0; i < 3; ++i)
        fill([&](float px, float py) { return sdf::Circle(px, py, x - 20 + i * 7, y - 52 + i, 2.6f); }, solid(gold));
    fill([&](float px, float py) { return sdf::Circle(px, py, x - 20, y - 32, 3.8f); }, solid(Hex(0xFFFFFF)));
    // The pupil sits 0.6 to the left of the white's centre, so the bird looks towards its beak.
    fill([&](float px, float py) { return sdf::Circle(px, py, x - 20.6f, y - 32, 2.1f); }, solid(Hex(0x111111)));
    // The two right corners lie inside the head's disc, so the beak joins it without a gap.
    std::vector<sdf::Vec2> beak = {{x - 27, y - 33}, {x - 40, y - 27}, {x - 26, y - 25}};
    fill([&](float px, float py) { return sdf::Polygon(px, py, beak); }, solid(gold));
}

// Draws a double frame and leaves the middle bare: first the shadow, then a thick outer band, a
// thin inner line and a small square on each corner of that line.
void TileFaceArt::WhiteDragon()
{
    const float x = cx_, y = cy_;
    Color b = s_.blue;
    c_.Fill(
        0, 0, c_.Width(), c_.Height(),
        [&](float px, float py) { return sdf::Ring(sdf::RoundRect(px, py, x + 1, y + 1.2f, 36, 52, 6), 7); },
        paint::Solid{s_.engrave});
    c_.Fill(
        0, 0, c_.Width(), c_.Height(),
        [&](float px, float py) { return sdf::Ring(sdf::RoundRect(px, py, x, y, 36, 52, 6), 7); },
        paint::Linear{x - 36, y - 52, x + 36, y + 52, Lighten(b, 0.2f), Darken(b, 0.1f)});
    c_.Fill(
        0, 0, c_.Width(), c_.Height(),
        [&](float px, float py) { return sdf::Ring(sdf::RoundRect(px, py, x, y, 26, 42, 3), 2.4f); }, paint::Solid{b});
    for (int i = 0; i < 4; ++i) {
        // i % 2 chooses left or right and i / 2 top or bottom: i 2 gives -1 and 1, the lower left
        // corner. The 26 and 42 used below are the inner frame's own measures and must follow it.
        float sx = (i % 2) ? 1.0f : -1.0f, sy = (i / 2) ? 1.0f : -1.0f;
        c_.Fill(
            0, 0, c_.Width(), c_.Height(),
            [&](float px, float py) { return sdf::RoundRect(px, py, x + sx * 26, y + sy * 42, 5, 5, 1); },
            paint::Solid{b});
    }
}

// Puts the number at the upper left, flat and without the shadow that Glyph adds. Flower and
// Season use it for 1 to 4.
void TileFaceArt::CornerNumber(int n, Color color)
{
    GlyphMask m = fonts_.Render(FontBook::Face::LatinBold, std::to_string(n), 24);
    c_.DrawMaskCentred(m, cx_ - 37, cy_ - 50, paint::Solid{color});
}

void TileFaceArt::Flower(int i)
{
    // The picture is moved up to make room for the character below it, and a little to the right,
    // away from the number in the corner.
    const float x = cx_ + 6, y = cy_ - 26;
    auto fill = [&](auto f, auto p) { c_.Fill(x - 50, y - 40, x + 50, y + 40, f, p); };
    auto solid = [](Color c) { return paint::Solid{c}; };
    Color leaf = Hex(0x3E9A45), leafDark = Hex(0x23702F);
    switch (i) {
        case 0: {  // plum blossom on a branch
            fill([&](float px, float py) { return sdf::Capsule(px, py, x - 30, y + 22, x + 26, y - 18, 2.6f); },
                 solid(Hex(0x6B4226)));
            fill([&](float px, float py) { return sdf::Capsule(px, py, x + 8, y - 4, x + 18, y + 16, 1.8f); },
                 solid(Hex(0x6B4226)));
            auto blossom = [&](float bx, float by, float r) {
                // Five petals, 72 degrees apart, starting at the top because y grows downwards.
                // They reach 1.85 r from the centre, so the gradient's radius of 2 r covers them
                // whole.
                for (int k = 0; k < 5; ++k) {
                    float a = 2 * kPi * k / 5 - kPi / 2;
                    float ox = bx + r * std::cos(a), oy = by + r * std::sin(a);
                    fill([&](float px, float py) { return sdf::Circle(px, py, ox, oy, r * 0.85f); },
                         paint::Radial{bx, by, r * 2, Hex(0xFFD0DC), Hex(0xE8486E)});
                }
                // The yellow centre comes last, to cover the place where the petals meet.
                fill([&](float px, float py) { return sdf::Circle(px, py, bx, by, r * 0.45f); }, solid(Hex(0xFFD23F)));
            };
            blossom(x - 6, y + 2, 9.5f);
            // The smaller blossom hides the end of the side twig at x + 18, y + 16.
            blossom(x + 19, y + 17, 6);
            fill([&](float px, float py) { return sdf::Circle(px, py, x + 24, y - 18, 4.5f); }, solid(Hex(0xE8486E)));
            break;
        }
        case 1: {  // orchid: long leaves and a purple flower
            for (int k = 0; k < 3; ++k) {
                float a = -0.55f + 0.55f * k;
                // The centre of each leaf lies 18 from a common point near x - 4, y + 22, in the
                // direction the leaf leans. With half a length of 21 all three meet at the foot.
                float lx = x - 4 + 18 * std::sin(a), ly = y + 22 - 18 * std::cos(a);
                fill([&](float px, float py) { return sdf::Ellipse(px, py, lx, ly, 3.6f, 21, a); },
                     solid(k == 1 ? leafDark : leaf));
            }
            for (int k = 0; k < 3; ++k) {
                float a = -kPi / 2 + 2 * kPi * k / 3;
                float ox = x + 10 + 9 * std::cos(a), oy = y - 10 + 9 * std::sin(a);
                // The ellipse is long in y when not turned, so the extra quarter turn points its
                // long side away from the flower's centre. The first petal has a = -kPi / 2 and
                // stands upright.
                fill([&](float px, float py) { return sdf::Ellipse(px, py, ox, oy, 6, 10.5f, a + kPi / 2); },
                     paint::Radial{x + 10, y - 10, 18, Hex(0xF3D8FF), Hex(0x9B4DCA)});
            }
            fill([&](float px, float py) { return sdf::Circle(px, py, x + 10, y - 10, 3.2f); }, solid(Hex(0xFFD23F)));
            break;
        }
        case 2: {  // chrysanthemum
            // The petals all start in the centre, where they merge into a disc. The gradient is
            // centred there too, and its radius of 26 just covers the petals' 22 plus their round
            // ends of 3.6.
            for (int k = 0; k < 16; ++k) {
                float a = 2 * kPi * k / 16;
                fill(
                    [&](float px, float py) {
                        return sdf::Capsule(px, py, x, y, x + 22 * std::cos(a), y + 22 * std::sin(a), 3.6f);
                    },
                    paint::Radial{x, y, 26, Hex(0xFFE27A), Hex(0xE9871A)});
            }
            for (int k = 0; k < 10; ++k) {
                // The half step turns the inner ring, so its first petal points to 18 degrees
                // while the outer ring starts at 0.
                float a = 2 * kPi * (k + 0.5f) / 10;
                fill(
                    [&](float px, float py) {
                        return sdf::Capsule(px, py, x, y, x + 12 * std::cos(a), y + 12 * std::sin(a), 3);
                    },
                    solid(Hex(0xFFC93C)));
            }
            fill([&](float px, float py) { return sdf::Circle(px, py, x, y, 5); }, solid(Hex(0x9A5B13)));
            break;
        }
        case 3: {  // bamboo stalk with leaves
            // Uses the same stick as the bamboo suit, but 9 wide. Stick works out its own area and
            // so does not depend on the one in `fill`.
            Stick(x - 12, y - 28, x - 12, y + 26, 9, leaf);
            for (int k = 0; k < 3; ++k) {
                // Each leaf turns 0.45 radians further than the one above it, and the middle one
                // is darker so that they stay distinct.
                float a = 0.9f + 0.45f * k;
                float lx = x - 8 + 14 * std::sin(a), ly = y - 10 + k * 9 - 14 * std::cos(a) * 0.3f;
                fill([&](float px, float py) { return sdf::Ellipse(px, py, lx + 6, ly, 4.2f, 15, a); },
                     solid(k == 1 ? leafDark : leaf));
            }
            break;
        }
    }
    CornerNumber(i + 1, s_.red);
    Glyph(kFlowers[i], cx_, cy_ + 31, 74, 58, s_.green, 2);
}

// Laid out like Flower: a small picture chosen by i, its number in the corner and the character
// below, here in blue.
void TileFaceArt::Season(int i)
{
    const float x = cx_ + 6, y = cy_ - 26;
    auto fill = [&](auto f, auto p) { c_.Fill(x - 50, y - 40, x + 50, y + 40, f, p); };
    auto solid = [](Color c) { return paint::Solid{c}; };
    switch (i) {
        case 0: {  // spring: a sprout with two leaves and a bud
            fill([&](float px, float py) { return sdf::Capsule(px, py, x, y + 26, x, y - 8, 2.2f); },
                 solid(Hex(0x3E8F3A)));
            fill([&](float px, float py) { return sdf::Ellipse(px, py, x - 13, y + 2, 14, 6.5f, -0.45f); },
                 paint::Linear{x - 26, y, x, y, Hex(0x9BE07A), Hex(0x3E9A45)});
            // The gradient starts at the outer tip and ends at the stem, the mirror image of the
            // left leaf, so both are light at the tip.
            fill([&](float px, float py) { return sdf::Ellipse(px, py, x + 13, y - 6, 14, 6.5f, 0.45f); },
                 paint::Linear{x + 26, y, x, y, Hex(0x9BE07A), Hex(0x3E9A45)});
            fill([&](float px, float py) { return sdf::Ellipse(px, py, x, y - 14, 6, 9, 0); },
                 paint::Vertical{y - 22, y - 6, Hex(0xFFC2D4), Hex(0xF0587E)});
            // The ground is drawn last, over the foot of the stem at y + 26.
            fill([&](float px, float py) { return sdf::Ellipse(px, py, x, y + 26, 16, 3.5f, 0); },
                 solid(Hex(0x8A6A3A, 0.6f)));
            break;
        }
        case 1: {  // summer: the sun
            // Twelve rays, 30 degrees apart. Their round ends add 2.6, so they begin 14.4 from the
            // centre and leave a thin gap around the disc of 14.
            for (int k = 0; k < 12; ++k) {
                float a = 2 * kPi * k / 12;
                fill(
                    [&](float px, float py) {
                        return sdf::Capsule(px, py, x + 17 * std::cos(a), y + 17 * std::sin(a), x + 25 * std::cos(a),
                                            y + 25 * std::sin(a), 2.6f);
                    },
                    solid(Hex(0xF59E1B)));
            }
            // The gradient's centre is 4 up and to the left of the disc's, which makes the sun
            // look like a lit ball.
            fill([&](float px, float py) { return sdf::Circle(px, py, x, y, 14); },
                 paint::Radial{x - 4, y - 4, 18, Hex(0xFFF1A0), Hex(0xF7A21B)});
            break;
        }
        case 2: {  // autumn: a maple leaf
            auto leaf = sdf::StarPoints(x, y - 2, 7, 25, 12, 0);
            fill([&](float px, float py) { return sdf::Capsule(px, py, x, y + 4, x + 4, y + 28, 1.8f); },
                 solid(Hex(0x8A3B12)));
            // Taking 1.5 off the distance moves the edge outwards by that much and rounds the
            // leaf's points.
            fill([&](float px, float py) { return sdf::Polygon(px, py, leaf) - 1.5f; },
                 paint::Radial{x, y, 28, Hex(0xFFB347), Hex(0xD9381E)});
            for (int k = 0; k < 5; ++k) {
                // The veins fan out evenly about the vertical, 0.7 radians or 40 degrees apart; k
                // 2 points straight up.
                float a = -kPi / 2 + (k - 2) * 0.7f;
                fill(
                    [&](float px, float py) {
                        return sdf::Capsule(px, py, x, y + 2, x + 17 * std::cos(a), y + 17 * std::sin(a), 0.8f);
                    },
                    solid(Hex(0x9A2E10)));
            }
            break;
        }
        case 3: {  // winter: a snowflake
            Color ice = Hex(0x5BB5E8), iceDark = Hex(0x2F7FB8);
            // Six arms, 60 degrees apart, the first pointing up.
            for (int k = 0; k < 6; ++k) {
                float a = 2 * kPi * k / 6 - kPi / 2;
                float ca = std::cos(a), sa = std::sin(a);
                fill([&](float px, float py) { return sdf::Capsule(px, py, x, y, x + 25 * ca, y + 25 * sa, 2.4f); },
                     solid(iceDark));
                for (float side : {-1.0f, 1.0f}) {
                    // Two barbs leave each arm 14 from the centre, turned about 43 degrees to
                    // either side of it. They are drawn after their arm and so lie on top of it.
                    float b = a + side * 0.75f;
                    float mx = x + 14 * ca, my = y + 14 * sa;
                    fill(
                        [&](float px, float py) {
                            return sdf::Capsule(px, py, mx, my, mx + 9 * std::cos(b), my + 9 * std::sin(b), 1.8f);
                        },
                        solid(ice));
                }
            }
            // Covers the point where the six arms cross.
            fill([&](float px, float py) { return sdf::Circle(px, py, x, y, 4.5f); }, solid(ice));
            break;
        }
    }
    CornerNumber(i + 1, s_.red);
    Glyph(kSeasons[i], cx_, cy_ + 31, 74, 58, s_.blue, 2);
}

}  // namespace tiles
