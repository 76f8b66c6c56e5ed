/*
 * Paints the level map's chunks and works out where the level buttons stand on them, both from one
 * sine curve. That shared curve keeps the buttons on the painted road, and its whole number of
 * periods per chunk lets stacked chunks join. Places measures along the curve, PathJson writes
 * those points out for each chunk, and Chunk paints ground, road and then scenery. The scenery
 * uses a small seeded generator, so the order of random calls is part of the result.
 */
#include "ui/MapPainter.h"

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "art/Paint.h"
#include "art/Sdf.h"

namespace ui {

using namespace art;

namespace {

constexpr float kPi = 3.14159265f;
// Must divide the chunk height a whole number of times. Then the curve has the same x and slope at
// both ends, and the road continues into the next chunk without a step.
constexpr float kPeriod = MapPainter::kHeight / 2.0f;  // two bends per chunk
constexpr float kAmp = 290, kHalfWidth = 52;

float PathX(float y)
{
    return 540 + kAmp * std::sin(2 * kPi * y / kPeriod);
}
float PathSlope(float y)
{
    return kAmp * 2 * kPi / kPeriod * std::cos(2 * kPi * y / kPeriod);
}
// Approximate distance from a point to the path's centre line.
float PathDistance(float x, float y)
{
    // Dividing the sideways gap by the slope term turns it into the distance square to the path;
    // with slope 1, a gap of 73.5 becomes 52. Without it the road would look thinner where it
    // slants.
    return std::fabs(x - PathX(y)) / std::sqrt(1 + PathSlope(y) * PathSlope(y));
}

// A linear congruential generator that relies on unsigned 32-bit wraparound. Next drops the low 8
// bits and divides the other 24 by 2^24, so the result is at least 0 and below 1.
struct Rand {
    std::uint32_t x;
    float Next()
    {
        x = x * 1664525u + 1013904223u;
        return float(x >> 8) / 16777216.0f;
    }
};

void Tree(Canvas& c, float x, float y, float s, Color leaf)
{
    c.Fill(
        x - 90 * s, y - 40 * s, x + 90 * s, y + 60 * s,
        [=](float px, float py) { return sdf::Ellipse(px, py, x, y + 40 * s, 70 * s, 18 * s); },
        paint::Solid{Hex(0x1E4A1E, 0.25f)}, 6.0f);
    c.Fill(
        x - 12 * s, y - 20 * s, x + 12 * s, y + 44 * s,
        [=](float px, float py) { return sdf::RoundRect(px, py, x, y + 12 * s, 9 * s, 30 * s, 4 * s); },
        paint::Solid{Hex(0x7A4B25)});
    // Two side circles, one on top, and a smaller one last that covers the seams between them.
    const float bx[4] = {-30, 30, 0, 0}, by[4] = {-20, -20, -50, -24}, br[4] = {36, 36, 40, 30};
    for (int k = 0; k < 4; ++k) {
        float cx = x + bx[k] * s, cy = y + by[k] * s, r = br[k] * s;
        c.Fill(
            cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2,
            [=](float px, float py) { return sdf::Circle(px, py, cx, cy, r); },
            paint::Linear{cx - r, cy - r, cx + r, cy + r, Lighten(leaf, 0.25f), Darken(leaf, 0.15f)});
    }
}

void Bush(Canvas& c, float x, float y, float s, Color col, bool flowers, Rand& rnd)
{
    for (int k = -1; k <= 1; ++k) {
        float cx = x + k * 26 * s, cy = y - (k == 0 ? 14 : 0) * s, r = (k == 0 ? 30 : 24) * s;
        c.Fill(
            cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2,
            [=](float px, float py) { return sdf::Circle(px, py, cx, cy, r); },
            paint::Vertical{cy - r, cy + r, Lighten(col, 0.2f), Darken(col, 0.15f)});
    }
    if (!flowers) return;
    // Each flower takes two random numbers, so a flowering bush uses up twelve. Changing this
    // count moves everything placed after it in the chunk.
    for (int k = 0; k < 6; ++k) {
        float fx = x + (rnd.Next() - 0.5f) * 70 * s, fy = y - 10 * s + (rnd.Next() - 0.5f) * 36 * s;
        Color petal = Hex(k % 2 ? 0xFF8FB1 : 0xFFF1A8);
        c.Fill(
            fx - 8, fy - 8, fx + 8, fy + 8, [=](float px, float py) { return sdf::Circle(px, py, fx, fy, 5 * s); },
            paint::Solid{petal});
    }
}

void Pond(Canvas& c, float x, float y)
{
    c.Fill(
        x - 170, y - 100, x + 170, y + 100, [=](float px, float py) { return sdf::Ellipse(px, py, x, y, 150, 78); },
        paint::Solid{Hex(0xC9B27A)});
    c.Fill(
        x - 170, y - 100, x + 170, y + 100, [=](float px, float py) { return sdf::Ellipse(px, py, x, y, 136, 66); },
        paint::Vertical{y - 66, y + 66, Hex(0x7FD3E8), Hex(0x3C9CC4)});
    c.Fill(
        x - 100, y - 40, x + 40, y, [=](float px, float py) { return sdf::Ellipse(px, py, x - 40, y - 24, 50, 10); },
        paint::Solid{Hex(0xFFFFFF, 0.4f)}, 3.0f);
    for (int k = 0; k < 3; ++k) {
        // The pads land 10, 40 and 70 pixels right of the centre, the middle one 16 lower. Each
        // loses a wedge on its right side.
        float lx = x + 40 + k * 30 - 30, ly = y + 10 + (k % 2) * 16;
        c.Fill(
            lx - 20, ly - 20, lx + 20, ly + 20,
            [=](float px, float py) {
                return std::max(sdf::Circle(px, py, lx, ly, 14),
                                -sdf::Polygon(px, py, {{lx, ly}, {lx + 20, ly - 8}, {lx + 20, ly + 4}}));
            },
            paint::Solid{Hex(0x4FA83D)});
    }
}

void Rock(Canvas& c, float x, float y, float s)
{
    c.Fill(
        x - 50 * s, y - 40 * s, x + 50 * s, y + 30 * s,
        [=](float px, float py) { return sdf::Ellipse(px, py, x, y, 40 * s, 26 * s); },
        paint::Vertical{y - 26 * s, y + 26 * s, Hex(0xC9C2B6), Hex(0x8E867A)});
}

void Bamboo(Canvas& c, float x, float y)
{
    for (int k = 0; k < 3; ++k) {
        // `%` and `*` bind equally, left to right, so the extra heights are 0, 30 and 10 and the
        // stems stand 150, 180 and 160 tall. `y` is the foot of the grove.
        float bx = x + k * 22 - 22, top = y - 150 - k * 30 % 50;
        c.Fill(
            bx - 12, top - 10, bx + 12, y + 10,
            [=](float px, float py) { return sdf::Capsule(px, py, bx, top, bx, y, 8); }, paint::Solid{Hex(0x4E9A3A)});
        for (float ny = top + 35; ny < y; ny += 40)
            c.Fill(
                bx - 12, ny - 4, bx + 12, ny + 4,
                [=](float px, float py) { return sdf::Capsule(px, py, bx - 8, ny, bx + 8, ny, 2); },
                paint::Solid{Hex(0x2F6B26)});
        for (int l = 0; l < 2; ++l) {
            float a = (l ? -0.5f : kPi + 0.5f), lx = bx + std::cos(a) * 26, ly = top + 30 + std::sin(a) * 10;
            c.Fill(
                lx - 40, ly - 40, lx + 40, ly + 40,
                [=](float px, float py) { return sdf::Ellipse(px, py, lx, ly, 28, 7, a); },
                paint::Solid{Hex(0x5DB84A)});
        }
    }
}

}  // namespace

// Returns button centres from bottom to top, evenly spaced along the curve. Equal steps in y would
// set buttons further apart where the path slants.
std::vector<MapPainter::Place> MapPainter::Places()
{
    // Arc length along the path from the bottom of the chunk upward.
    const int steps = 4000;
    // len[i] is the distance travelled after i steps from the bottom edge, so it never decreases
    // and the last entry is the full length.
    std::vector<float> len(steps + 1, 0.0f);
    for (int i = 1; i <= steps; ++i) {
        float y0 = kHeight - float(i - 1) * kHeight / steps, y1 = kHeight - float(i) * kHeight / steps;
        len[size_t(i)] = len[size_t(i - 1)] + std::hypot(PathX(y1) - PathX(y0), y1 - y0);
    }
    std::vector<Place> places;
    // Not reset between buttons: the targets only grow, so one pass over the table serves them
    // all.
    size_t j = 0;
    for (int k = 0; k < kButtonsPerChunk; ++k) {
        // The half step puts each button in the middle of its share. The first and last stay half
        // a gap from the edges, which makes the gap across two chunks a full one.
        float target = (k + 0.5f) * len.back() / kButtonsPerChunk;
        while (j < size_t(steps) && len[j] < target) ++j;
        float y = kHeight - float(j) * kHeight / steps;
        places.push_back({int(std::lround(PathX(y))), int(std::lround(y))});
    }
    return places;
}

std::string MapPainter::PathJson()
{
    nlohmann::ordered_json doc;
    doc["chunkWidth"] = kWidth;
    doc["chunkHeight"] = kHeight;
    doc["order"] = "bottom to top";
    nlohmann::ordered_json chunks = nlohmann::ordered_json::array();
    for (int i = 0; i < kChunks; ++i) {
        nlohmann::ordered_json chunk;
        chunk["sprite"] = "Map/chunk_" + std::to_string(i);
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        // Places takes no chunk number, so every chunk gets the same points.
        for (const Place& p : Places()) points.push_back({{"x", p.x}, {"y", p.y}});
        chunk["places"] = points;
        chunks.push_back(chunk);
    }
    doc["chunks"] = chunks;
    return doc.dump(2) + "\n";
}

Canvas MapPainter::Chunk(int which)
{
    Canvas c(kWidth, kHeight);
    const float H = kHeight;
    // Ground: a meadow whose shade drifts with y only (period = chunk height).
    c.Fill(
        0, 0, kWidth, H, [](float, float) { return -10.0f; },
        [=](float x, float y) {
            // The y terms make one and three whole cycles per chunk, so the shade at the top edge
            // equals that at the bottom. The sum stays within 0.5 ± 0.5.
            float t =
                0.5f + 0.5f * std::sin(2 * kPi * y / H) * 0.6f + 0.2f * std::sin(2 * kPi * y * 3 / H + x * 0.004f);
            return Mix(Hex(0x9CD86A), Hex(0x7CC25A), std::clamp(t, 0.0f, 1.0f));
        });
    // Grass tufts and light patches, periodic so the edges match.
    c.Fill(
        0, 0, kWidth, H,
        [=](float x, float y) {
            float v =
                std::sin(x * 0.02f + std::sin(2 * kPi * y * 4 / H) * 2) * std::sin(2 * kPi * y * 6 / H + x * 0.01f);
            // Negative, and so inside a patch, only where the wave exceeds 0.55. The factor 40
            // stretches it to suit the wide soft edge.
            return (0.55f - v) * 40;
        },
        paint::Solid{Hex(0xB8E68A, 0.35f)}, 30.0f);
    // The path: a sandy border, the road, a lighter middle and stepping-stone dots.
    c.Fill(
        0, 0, kWidth, H, [](float x, float y) { return PathDistance(x, y) - kHalfWidth - 14; },
        paint::Solid{Hex(0x000000, 0.12f)}, 10.0f);
    c.Fill(
        0, 0, kWidth, H, [](float x, float y) { return PathDistance(x, y) - kHalfWidth - 6; },
        paint::Solid{Hex(0xC99E5E)});
    c.Fill(
        0, 0, kWidth, H, [](float x, float y) { return PathDistance(x, y) - kHalfWidth; }, paint::Solid{Hex(0xF2D9A4)});
    c.Fill(
        0, 0, kWidth, H,
        [](float x, float y) {
            // Repeats every 64 pixels with a dot centred where phase is 0: y = 64 gives 4064 mod
            // 64 - 32 = 0. Dots are 24 long and 16 wide.
            float phase = std::fmod(y + 4000.0f, 64.0f) - 32;
            return std::max(PathDistance(x, y) - 8, std::fabs(phase) - 12);
        },
        paint::Solid{Hex(0xFFF3D6, 0.8f)});

    // Decorations, different per chunk, kept off the path and away from the top and bottom.
    Rand rnd{std::uint32_t(2024 + which * 131)};
    std::vector<std::pair<float, float>> taken;
    // Tries up to 80 random points and records the first that clears the road edge by `margin` and
    // other items by 150 pixels. On false, x and y hold a rejected point, so callers must check
    // the result.
    auto spot = [&](float margin, float& x, float& y) {
        for (int tries = 0; tries < 80; ++tries) {
            x = 60 + rnd.Next() * (kWidth - 120), y = 130 + rnd.Next() * (H - 260);
            bool clear = PathDistance(x, y) > kHalfWidth + margin;
            for (auto [tx, ty] : taken) clear = clear && std::hypot(x - tx, y - ty) > 150;
            if (clear) {
                taken.push_back({x, y});
                return true;
            }
        }
        return false;
    };
    float x, y;
    // Ponds need the most room, so they choose first. In other chunks the test stops before `spot`
    // and uses no random numbers.
    if (which == 1 && spot(220, x, y)) Pond(c, x, y);
    if (which == 1 && spot(220, x, y)) Pond(c, x, y);
    for (int i = 0; i < 14; ++i) {
        if (!spot(70, x, y)) continue;
        if (which == 0) {
            i % 3 == 0 ? Bamboo(c, x, y + 40) : Bush(c, x, y, 0.9f + rnd.Next() * 0.5f, Hex(0x4FA83D), i % 2, rnd);
        } else if (which == 1) {
            i % 2 ? Bush(c, x, y, 1.0f, Hex(0x5BB54A), true, rnd) : Rock(c, x, y, 0.8f + rnd.Next() * 0.5f);
        } else {
            Bush(c, x, y, 0.8f + rnd.Next() * 0.4f, Hex(0x3F9A46), i % 3 == 0, rnd);
        }
    }
    // Trees come last, so their crowns overlap earlier scenery; their larger margin keeps them off
    // the road.
    for (int i = 0; i < 7; ++i) {
        if (!spot(130, x, y)) continue;
        Color leaf = which == 2 ? Hex(i % 2 ? 0xF28AB0 : 0xFFB7C9) : which == 1 ? Hex(0x3E9C4A) : Hex(0x4AA03A);
        Tree(c, x, y, 0.9f + rnd.Next() * 0.4f, leaf);
    }
    return c;
}

}  // namespace ui
