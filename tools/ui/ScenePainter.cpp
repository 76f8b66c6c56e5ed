/*
 * Paints full-size portrait backdrops by stacking soft-edged shapes on one canvas, back to front.
 * Background picks a scene by number, lays the sky first, then adds glows, hills and details
 * through the local helpers, and returns the canvas. Each shape reaches Canvas::Fill as a bounding
 * box, a signed distance function that is negative inside, and a paint. Random placement comes
 * from one generator seeded from the scene number and passed on by reference, so a layout repeats
 * from run to run, but adding or dropping a single draw shifts the random details that follow it.
 */
#include "ui/ScenePainter.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "art/Paint.h"
#include "art/Sdf.h"

namespace ui {

using namespace art;

namespace {

constexpr int W = 1080, H = 1920;
constexpr float kPi = 3.14159265f;

// Linear congruential generator whose state wraps modulo 2^32 through unsigned arithmetic. It must
// be passed by reference: a copy would replay the same numbers.
struct Rand {
    std::uint32_t x;
    float Next()
    {
        x = x * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones with a power-of-two modulus. The remaining
        // 24 bits fit a float exactly, so the result runs from 0 up to but not including 1, and
        // int(Next() * n) never reaches n.
        return float(x >> 8) / 16777216.0f;
    }
};

// Three-stop vertical gradient over the whole picture.
void Sky(Canvas& c, Color top, Color mid, Color bottom, float midAt = 0.5f)
{
    // A constant distance of -10 puts every pixel well inside the shape, so the paint covers the
    // whole picture without a softened border.
    c.Fill(
        0, 0, W, H, [](float, float) { return -10.0f; },
        [=](float, float y) {
            float t = y / H;
            // Each part is rescaled to run from 0 to 1, so the two gradients meet at mid without a
            // step. With midAt 0.55, y = 528 gives t = 0.275, halfway from top to mid.
            return t < midAt ? Mix(top, mid, t / midAt) : Mix(mid, bottom, (t - midAt) / (1 - midAt));
        });
}

// The light is nearly all soft edge: a core of 0.2 r plus a softness of 1.6 r makes 1.8 r, and the
// box reaches 2 r so that the fade is not cut off square.
void Glow(Canvas& c, float x, float y, float r, Color col)
{
    c.Fill(
        x - 2 * r, y - 2 * r, x + 2 * r, y + 2 * r,
        [=](float px, float py) { return sdf::Circle(px, py, x, y, r * 0.2f); }, paint::Solid{col}, r * 1.6f);
}

// Everything below a ridge line y = base - sum of sines is filled with a colour.
void Ridge(Canvas& c, float base, float amp, float freq, float seed, Color col, float soft = 1.5f)
{
    c.Fill(
        0, base - amp * 2.2f, W, H,
        [=](float x, float y) {
            // The weights add up to 1, so the ridge stays within amp of base and the box, starting
            // 2.2 amp above it, has room to spare. seed only shifts the phases, giving each ridge
            // its own outline.
            float r = base - amp * (std::sin(x * freq + seed) * 0.6f + std::sin(x * freq * 2.3f + seed * 1.7f) * 0.3f +
                                    std::sin(x * freq * 5.1f + seed * 0.3f) * 0.1f);
            // y grows downward, so points below the ridge come out negative, that is inside. This
            // is the vertical gap and not the true distance, so the soft edge gets narrower on
            // steep slopes.
            return r - y;
        },
        paint::Solid{col}, soft);
}

// A bamboo leaf: a narrow blade from its stem end at (x, y) along `angle`, widest a third of the
// way out and drawn to a point, with a paler midrib.
void Leaf(Canvas& c, float x, float y, float len, float angle, Color col)
{
    const float ca = std::cos(angle), sa = std::sin(angle), half = len * 0.11f;
    std::vector<sdf::Vec2> outline;
    const int n = 9;
    for (int k = 0; k <= n; ++k) {  // one edge out to the tip...
        // The sine brings the width to zero at both ends, and the power 0.75 moves its peak from t
        // = 0.5 to about 0.4, nearer the stem. The max is needed at t = 1: the rounded kPi can
        // make the sine slightly negative, and a negative base with a fractional exponent gives
        // NaN.
        float t = float(k) / n, w = half * std::pow(std::max(0.0f, std::sin(kPi * std::pow(t, 0.75f))), 0.9f);
        outline.push_back({x + ca * len * t - sa * w, y + sa * len * t + ca * w});
    }
    // Runs from n - 1 down to 1, because the tip and the stem end are already in the outline. That
    // makes 10 + 8 = 18 points.
    for (int k = n - 1; k >= 1; --k) {  // ...and the other edge back
        float t = float(k) / n, w = half * std::pow(std::max(0.0f, std::sin(kPi * std::pow(t, 0.75f))), 0.9f);
        outline.push_back({x + ca * len * t + sa * w, y + sa * len * t - ca * w});
    }
    // Taking min and max of both ends keeps the box right for every angle; half makes room for the
    // blade's width and 2 for the soft edge.
    c.Fill(
        std::min(x, x + ca * len) - half - 2, std::min(y, y + sa * len) - half - 2,
        std::max(x, x + ca * len) + half + 2, std::max(y, y + sa * len) + half + 2,
        [&](float px, float py) { return sdf::Polygon(px, py, outline); }, paint::Solid{col});
    // The midrib comes after the blade so that it lies on top, and stops at 0.85 of the length,
    // short of the narrow tip.
    c.Fill(
        std::min(x, x + ca * len) - 2, std::min(y, y + sa * len) - 2, std::max(x, x + ca * len) + 2,
        std::max(y, y + sa * len) + 2,
        [=](float px, float py) {
            return sdf::Capsule(px, py, x, y, x + ca * len * 0.85f, y + sa * len * 0.85f, 0.6f);
        },
        paint::Solid{Lighten(col, 0.12f)}, 1.0f, 0.6f);
}

// A bamboo culm from below the picture up to `top`, its top `lean` pixels to the side: segments
// between raised joints, shaded round, the last one narrowing to a cut tip. Side branches leave
// some of the upper joints, each ending in a drooping fan of leaves on short stems.
void Bamboo(Canvas& c, float x, float top, float width, Color col, float lean, Rand& rnd, int leafiness)
{
    const float bottom = H + 60, r = width / 2;
    // The lean grows evenly from 0 at the bottom to its full value at the top. For x = 230, top =
    // 700 and lean = 18, bottom is 1980, so at y = 1340, halfway up, the axis is at 239.
    auto along = [&](float y) { return x + lean * (bottom - y) / (bottom - top); };  // the axis at height y
    const Color light = Lighten(col, 0.18f), dark = Darken(col, 0.25f);
    // Joints: longer internodes in the middle of the culm, shorter near the ground and the tip.
    std::vector<float> joints = {bottom};
    // Joints are listed from the ground up, so y falls along the list. The step stays at about 150
    // or more, which guarantees that the loop ends.
    while (joints.back() > top + 60) {
        float h = (bottom - joints.back()) / (bottom - top);
        // The step is 150 at the ground, peaks at 260 near h = 0.45 and is back at 150 from about
        // h = 0.91, plus up to 40 at random. Without the min, the sine would go negative near the
        // top.
        float step = 150 + 110 * std::sin(kPi * std::min(1.0f, h * 1.1f)) + rnd.Next() * 40;
        joints.push_back(std::max(top, joints.back() - step));
    }
    // The loop stops with the last joint at most 60 px below top; moving it up to top avoids a
    // stub segment. If top lies within 60 px of bottom, only one joint exists and nothing is
    // drawn.
    joints.back() = top;
    for (size_t k = 0; k + 1 < joints.size(); ++k) {
        float y0 = joints[k], y1 = joints[k + 1];
        bool tip = k + 2 == joints.size();
        // Each segment narrows to 0.97 of the radius and the next starts at full width again,
        // which gives the stepped outline at the joints.
        float r1 = tip ? r * 0.55f : r * 0.97f;
        float x0 = along(y0), x1 = along(y1);
        // Segments stop 3 px above their lower joint and 4 px below their upper one; the ridge
        // drawn at the joint fills that gap. On the tip the right corner rises 0.6 r above the end
        // while the left stays 4 px below it, which makes the slanted cut.
        std::vector<sdf::Vec2> body = {
            {x0 - r, y0 - 3}, {x1 - r1, y1 + 4}, {x1 + r1, y1 + (tip ? -r * 0.6f : 4)}, {x0 + r, y0 - 3}};
        // Light from the left: the body shades from a lit edge to a dark one.
        c.Fill(
            std::min(x0, x1) - r - 2, y1 - r, std::max(x0, x1) + r + 2, y0 + 2,
            [&](float px, float py) { return sdf::Polygon(px, py, body); },
            paint::Linear{x0 - r, y0, x0 + r, y0, light, dark});
        if (tip) continue;
        // The joint: a ridge a little wider than the culm, with a pale line under it.
        c.Fill(
            x1 - r * 1.3f, y1 - 8, x1 + r * 1.3f, y1 + 10,
            [=](float px, float py) { return sdf::Capsule(px, py, x1 - r * 1.02f, y1, x1 + r * 1.02f, y1, 3.5f); },
            paint::Solid{Darken(col, 0.35f)});
        c.Fill(
            x1 - r, y1 + 2, x1 + r, y1 + 9,
            [=](float px, float py) {
                return sdf::Capsule(px, py, x1 - r * 0.8f, y1 + 6, x1 + r * 0.5f, y1 + 6, 1.2f);
            },
            paint::Solid{Lighten(col, 0.3f)}, 1.0f, 0.7f);
        // Branches from the upper joints, to alternating sides.
        float h = (bottom - y1) / (bottom - top);
        // The tests run left to right, so joints in the lowest 0.3 of the culm use up no random
        // number; reordering them would change the layout. A joint that gets this far branches
        // with a chance of 0.47 at leafiness 1 and 0.59 at 2.
        if (leafiness == 0 || h < 0.3f || rnd.Next() > 0.35f + 0.12f * leafiness) continue;
        float side = (k % 2 == 0) ? 1.0f : -1.0f;
        // With y downward, -kPi / 2 points straight up; the branch tilts 0.75 to 1.25 radians from
        // there, about 43 to 72 degrees.
        float a = -kPi / 2 + side * (0.75f + rnd.Next() * 0.5f);  // up and out
        float blen = 50 + rnd.Next() * 60;
        float bx = x1 + std::cos(a) * blen, by = y1 + std::sin(a) * blen;
        c.Fill(
            std::min(x1, bx) - 6, std::min(y1, by) - 6, std::max(x1, bx) + 6, std::max(y1, by) + 6,
            [=](float px, float py) { return sdf::Capsule(px, py, x1 + side * r * 0.8f, y1 - 2, bx, by, 2.2f); },
            paint::Solid{dark});
        // The fan: three to five leaves hanging out and down from short stems at the branch end.
        int leaves = 3 + int(rnd.Next() * (2 + leafiness));
        for (int l = 0; l < leaves; ++l) {
            // Positive angles point below the horizontal. The fan starts just under it, and each
            // further leaf turns about 0.38 radians more towards the ground; the left side mirrors
            // the right.
            float la = (side > 0 ? 0.15f : kPi - 0.15f) + side * (l * 0.38f + rnd.Next() * 0.2f);
            float sx = bx + std::cos(la) * 12, sy = by + std::sin(la) * 12;
            c.Fill(
                std::min(bx, sx) - 3, std::min(by, sy) - 3, std::max(bx, sx) + 3, std::max(by, sy) + 3,
                [=](float px, float py) { return sdf::Capsule(px, py, bx, by, sx, sy, 1.2f); }, paint::Solid{dark});
            Leaf(c, sx, sy, 95 + rnd.Next() * 55, la, col);
        }
    }
}

// Neighbouring petal centres are about 1.18 r apart and each petal has a radius of 0.8 r, so they
// overlap. The small gap left in the middle is covered by the centre, which has to be drawn last.
void Blossom(Canvas& c, float x, float y, float r, Color petal, Color centre)
{
    for (int k = 0; k < 5; ++k) {
        float a = 2 * kPi * k / 5;
        float ox = x + r * std::cos(a), oy = y + r * std::sin(a);
        c.Fill(
            ox - r, oy - r, ox + r, oy + r, [=](float px, float py) { return sdf::Circle(px, py, ox, oy, r * 0.8f); },
            paint::Solid{petal});
    }
    c.Fill(
        x - r, y - r, x + r, y + r, [=](float px, float py) { return sdf::Circle(px, py, x, y, r * 0.35f); },
        paint::Solid{centre});
}

// (x, y) is the middle of the body, and s scales everything but the thickness of the cord. The
// cord starts above the picture and ends at the upper cap, so the lantern seems to hang from
// beyond the top edge at any y.
void Lantern(Canvas& c, float x, float y, float s)
{
    Glow(c, x, y, 150 * s, Hex(0xFFB347, 0.45f));
    c.Fill(
        x - 3, 0, x + 3, y, [=](float px, float py) { return sdf::Capsule(px, py, x, -10, x, y - 60 * s, 1.5f); },
        paint::Solid{Hex(0x1A1020, 0.8f)});
    c.Fill(
        x - 80 * s, y - 80 * s, x + 80 * s, y + 100 * s,
        [=](float px, float py) { return sdf::Ellipse(px, py, x, y, 62 * s, 52 * s); },
        paint::Radial{x, y - 10 * s, 70 * s, Hex(0xFFD27A), Hex(0xD8352B)});
    for (int k = -1; k <= 1; ++k)
        c.Fill(
            x - 70 * s, y - 60 * s, x + 70 * s, y + 60 * s,
            [=](float px, float py) {
                // The ribs are ellipses as tall as the body but narrower, 22 s and 44 s against
                // its 62 s, so they all meet at the top and bottom like folds on a round surface.
                return sdf::Ring(sdf::Ellipse(px, py, x, y, 22 * s + std::abs(k) * 22 * s, 52 * s), 2.5f * s);
            },
            paint::Solid{Hex(0x8E1E18, 0.5f)});
    c.Fill(
        x - 30 * s, y - 70 * s, x + 30 * s, y + 90 * s,
        [=](float px, float py) {
            // The min of two distances is the union of both shapes, so one fill draws the upper
            // and the lower cap.
            return std::min(sdf::RoundRect(px, py, x, y - 52 * s, 24 * s, 7 * s, 3 * s),
                            sdf::RoundRect(px, py, x, y + 52 * s, 24 * s, 7 * s, 3 * s));
        },
        paint::Solid{Hex(0x3A1E10)});
    c.Fill(
        x - 10 * s, y + 50 * s, x + 10 * s, y + 130 * s,
        [=](float px, float py) { return sdf::Capsule(px, py, x, y + 60 * s, x, y + 110 * s, 3 * s); },
        paint::Solid{Hex(0xE3B75A)});
}

}  // namespace

Canvas ScenePainter::Background(int which)
{
    Canvas c(W, H);
    // Gives seeds 101, 8020 and 15939 for scenes 0, 1 and 2. Scenes 1 and 4 are drawn without any
    // random number.
    Rand rnd{std::uint32_t(101 + which * 7919)};
    switch (which) {
        case 0: {  // bamboo grove at dusk
            Sky(c, Hex(0x2E1F4F), Hex(0xC86B6B), Hex(0xF4C98E), 0.55f);
            Glow(c, 540, 1180, 420, Hex(0xFFE3A6, 0.55f));
            Ridge(c, 1560, 60, 0.004f, 1.0f, Hex(0x6B3D5E, 0.55f), 3);
            Ridge(c, 1700, 50, 0.006f, 2.5f, Hex(0x4A2A4A, 0.7f), 2);
            Color far = Hex(0x3A2248, 0.35f), near = Hex(0x22142E, 0.85f);
            // Far culms, thinner and paler, then the near ones; their tops at different heights.
            struct Culm {
                // x is the axis at the culm's foot, 60 px below the picture. A top of -40 puts the
                // tip out of sight above it; positive leans on the left and negative ones on the
                // right bend the culms towards the middle.
                float x, top, width, lean;
            };
            for (Culm k : {Culm{30, 260, 30, 26}, Culm{150, -40, 34, 34}, Culm{230, 700, 26, 18},
                           Culm{880, 520, 28, -20}, Culm{965, -40, 34, -30}, Culm{1055, 180, 30, -24}})
                Bamboo(c, k.x, k.top, k.width, far, k.lean, rnd, 1);
            for (Culm k :
                 {Culm{-6, -40, 46, 22}, Culm{96, 420, 40, 28}, Culm{1000, 120, 46, -24}, Culm{1090, 860, 38, -16}})
                Bamboo(c, k.x, k.top, k.width, near, k.lean, rnd, 2);
            break;
        }
        case 1: {  // jade mist: layered hills fading into fog
            Sky(c, Hex(0x0F3D3E), Hex(0x5FA89A), Hex(0xD6EEDF), 0.6f);
            Glow(c, 780, 420, 260, Hex(0xF4FFE8, 0.45f));
            Ridge(c, 560, 110, 0.005f, 0.3f, Hex(0x2F6F66, 0.35f), 4);
            Ridge(c, 1350, 120, 0.004f, 2.0f, Hex(0x3F8A7A, 0.45f), 3);
            // Fog banks at y = 700 to 1740, centred in turn at x = 340 and 740. They come after
            // the two distant ridges and before the two near ones, so the mist lies between the
            // hills.
            for (int i = 0; i < 5; ++i) {
                float y = 700 + i * 260;
                c.Fill(
                    0, y - 200, W, y + 200,
                    [=](float px, float py) { return sdf::Ellipse(px, py, 540 + (i % 2 ? 200 : -200), y, 700, 60); },
                    paint::Solid{Hex(0xFFFFFF, 0.12f)}, 60.0f);
            }
            Ridge(c, 1600, 100, 0.006f, 4.0f, Hex(0x2A6B5A, 0.65f), 2);
            Ridge(c, 1780, 70, 0.008f, 1.1f, Hex(0x1B4D40, 0.85f), 2);
            break;
        }
        case 2: {  // night with lanterns
            Sky(c, Hex(0x090E24), Hex(0x1B2A5C), Hex(0x3A2A5E), 0.6f);
            for (int i = 0; i < 160; ++i) {
                // Stars stay in the upper three quarters of the picture, above y = 1440.
                float x = rnd.Next() * W, y = rnd.Next() * H * 0.75f, r = 1.2f + rnd.Next() * 2.2f;
                float a = 0.35f + rnd.Next() * 0.6f;
                c.Fill(
                    x - 8, y - 8, x + 8, y + 8, [=](float px, float py) { return sdf::Circle(px, py, x, y, r); },
                    paint::Solid{Hex(0xFFF6D8, a)}, 1.5f);
            }
            Glow(c, 820, 330, 200, Hex(0xFFF2C8, 0.35f));
            // The moon comes after the stars so that its disc covers those behind it. Its gradient
            // is centred 20 px up and left of the disc, which makes it look lit from that side.
            c.Fill(
                700, 210, 940, 450, [](float px, float py) { return sdf::Circle(px, py, 820, 330, 86); },
                paint::Radial{800, 310, 110, Hex(0xFFFBEA), Hex(0xF2DFA8)});
            Ridge(c, 1720, 40, 0.01f, 0.7f, Hex(0x140F2A, 0.9f), 2);
            Lantern(c, 130, 360, 1.0f);
            Lantern(c, 950, 620, 0.8f);
            Lantern(c, 90, 1050, 0.6f);
            Lantern(c, 1000, 1400, 0.55f);
            break;
        }
        case 3: {  // sakura dawn
            Sky(c, Hex(0xFFC9D9), Hex(0xFFE6D6), Hex(0xFFF6EC), 0.5f);
            Glow(c, 760, 1500, 380, Hex(0xFFFFFF, 0.5f));
            Ridge(c, 1760, 60, 0.005f, 3.0f, Hex(0xF4B6C8, 0.5f), 3);
            Color wood = Hex(0x6B3A3A, 0.85f);
            struct Seg {
                float ax, ay, bx, by, r;
            };
            // The first and fifth segments begin outside the picture, so both boughs grow in from
            // its sides. Blossoms are spread over this list by i % 6 below, which must follow its
            // length.
            const Seg branch[] = {{-40, 120, 300, 260, 18}, {300, 260, 520, 240, 11},    {180, 210, 260, 90, 9},
                                  {300, 260, 420, 380, 8},  {1120, 1600, 880, 1720, 16}, {880, 1720, 760, 1690, 9}};
            for (const Seg& s : branch)
                c.Fill(
                    std::min(s.ax, s.bx) - s.r, std::min(s.ay, s.by) - s.r, std::max(s.ax, s.bx) + s.r,
                    std::max(s.ay, s.by) + s.r,
                    [=](float px, float py) { return sdf::Capsule(px, py, s.ax, s.ay, s.bx, s.by, s.r); },
                    paint::Solid{wood});
            for (int i = 0; i < 34; ++i) {
                const Seg& s = branch[i % 6];
                float t = rnd.Next();
                // A random point along the segment, moved by up to 30 px on each axis so the
                // blossoms don't line up on the wood.
                float x = s.ax + (s.bx - s.ax) * t + (rnd.Next() - 0.5f) * 60,
                      y = s.ay + (s.by - s.ay) * t + (rnd.Next() - 0.5f) * 60;
                Blossom(c, x, y, 12 + rnd.Next() * 8, Hex(rnd.Next() < 0.5f ? 0xFFB7C9 : 0xFF9DB6, 0.95f),
                        Hex(0xFFE08A));
            }
            for (int i = 0; i < 24; ++i) {
                // Half a turn is enough for the angle, since an ellipse looks the same after it.
                // Petals between x = 200 and 880 get an alpha of 0.3 instead of 0.7, to keep the
                // middle quiet.
                float x = rnd.Next() * W, y = 300 + rnd.Next() * 1400, a = rnd.Next() * kPi;
                bool edge = x < 200 || x > 880;
                c.Fill(
                    x - 20, y - 20, x + 20, y + 20,
                    [=](float px, float py) { return sdf::Ellipse(px, py, x, y, 10, 5.5f, a); },
                    paint::Solid{Hex(0xFF9DB6, edge ? 0.7f : 0.3f)});
            }
            break;
        }
        // Takes 4 and every value without a case of its own, so Background returns a finished
        // picture for any number.
        default: {  // ocean calm
            Sky(c, Hex(0x0D3559), Hex(0x4F9CC9), Hex(0xBFE6F2), 0.45f);
            Glow(c, 540, 760, 300, Hex(0xFFF3D6, 0.5f));
            c.Fill(
                440, 660, 640, 860, [](float px, float py) { return sdf::Circle(px, py, 540, 760, 70); },
                paint::Solid{Hex(0xFFF7E2, 0.85f)}, 3.0f);
            Ridge(c, 900, 30, 0.006f, 1.0f, Hex(0x2E6F8F, 0.5f), 2);
            for (int i = 0; i < 7; ++i) {
                float base = 980 + i * 140;
                Color col = Mix(Hex(0x5FB3D6, 0.35f), Hex(0x1C5D86, 0.55f), i / 6.0f);
                // Each band is filled down to the bottom edge and is translucent, so the bands add
                // up and the water deepens downward. The phase step of 1.3 keeps the crests of
                // neighbouring bands from lining up.
                c.Fill(
                    0, base - 40, W, H,
                    [=](float x, float y) { return base + 14 * std::sin(x * 0.012f + i * 1.3f) - y; },
                    paint::Solid{col}, 2.0f);
            }
            for (int i = 0; i < 9; ++i) {
                // The sun's reflection: strokes from y = 920 to 1288 whose half width shrinks from
                // 90 to 26.
                float y = 920 + i * 46, hw = 90 - i * 8;
                c.Fill(
                    540 - hw - 10, y - 10, 540 + hw + 10, y + 10,
                    [=](float px, float py) { return sdf::Capsule(px, py, 540 - hw, y, 540 + hw, y, 3); },
                    paint::Solid{Hex(0xFFF7E2, 0.35f)}, 2.0f);
            }
            break;
        }
    }
    return c;
}

}  // namespace ui
