#include "ui/ScenePainter.h"

#include <cmath>
#include <cstdint>

#include "art/Paint.h"
#include "art/Sdf.h"

namespace ui {

using namespace art;

namespace {

constexpr int W = 1080, H = 1920;
constexpr float kPi = 3.14159265f;

struct Rand {
    std::uint32_t x;
    float Next() {
        x = x * 1664525u + 1013904223u;
        return float(x >> 8) / 16777216.0f;
    }
};

// Three-stop vertical gradient over the whole picture.
void Sky(Canvas& c, Color top, Color mid, Color bottom, float midAt = 0.5f) {
    c.Fill(0, 0, W, H, [](float, float) { return -10.0f; }, [=](float, float y) {
        float t = y / H;
        return t < midAt ? Mix(top, mid, t / midAt) : Mix(mid, bottom, (t - midAt) / (1 - midAt));
    });
}

void Glow(Canvas& c, float x, float y, float r, Color col) {
    c.Fill(x - 2 * r, y - 2 * r, x + 2 * r, y + 2 * r, [=](float px, float py) { return sdf::Circle(px, py, x, y, r * 0.2f); },
           paint::Solid{col}, r * 1.6f);
}

// Everything below a ridge line y = base - sum of sines is filled with a colour.
void Ridge(Canvas& c, float base, float amp, float freq, float seed, Color col, float soft = 1.5f) {
    c.Fill(0, base - amp * 2.2f, W, H, [=](float x, float y) {
        float r = base - amp * (std::sin(x * freq + seed) * 0.6f + std::sin(x * freq * 2.3f + seed * 1.7f) * 0.3f +
                                std::sin(x * freq * 5.1f + seed * 0.3f) * 0.1f);
        return r - y;
    }, paint::Solid{col}, soft);
}

void BambooStalk(Canvas& c, float x, float top, float width, Color col, float lean) {
    float bx = x + lean;
    c.Fill(std::min(x, bx) - width, top, std::max(x, bx) + width, H,
           [=](float px, float py) { return sdf::Capsule(px, py, bx, top, x, H + 40, width / 2); }, paint::Solid{col});
    for (float y = top + 120; y < H; y += 170) {
        float t = (y - top) / (H + 40 - top), nx = bx + (x - bx) * t;
        c.Fill(nx - width, y - 8, nx + width, y + 8,
               [=](float px, float py) { return sdf::Capsule(px, py, nx - width * 0.6f, y, nx + width * 0.6f, y, 3); },
               paint::Solid{Darken(col, 0.3f)});
    }
}

void Leaf(Canvas& c, float x, float y, float len, float angle, Color col) {
    float cx = x + std::cos(angle) * len / 2, cy = y + std::sin(angle) * len / 2;
    c.Fill(cx - len, cy - len, cx + len, cy + len, [=](float px, float py) { return sdf::Ellipse(px, py, cx, cy, len / 2, len / 9, angle); },
           paint::Solid{col});
}

void Blossom(Canvas& c, float x, float y, float r, Color petal, Color centre) {
    for (int k = 0; k < 5; ++k) {
        float a = 2 * kPi * k / 5;
        float ox = x + r * std::cos(a), oy = y + r * std::sin(a);
        c.Fill(ox - r, oy - r, ox + r, oy + r, [=](float px, float py) { return sdf::Circle(px, py, ox, oy, r * 0.8f); }, paint::Solid{petal});
    }
    c.Fill(x - r, y - r, x + r, y + r, [=](float px, float py) { return sdf::Circle(px, py, x, y, r * 0.35f); }, paint::Solid{centre});
}

void Lantern(Canvas& c, float x, float y, float s) {
    Glow(c, x, y, 150 * s, Hex(0xFFB347, 0.45f));
    c.Fill(x - 3, 0, x + 3, y, [=](float px, float py) { return sdf::Capsule(px, py, x, -10, x, y - 60 * s, 1.5f); }, paint::Solid{Hex(0x1A1020, 0.8f)});
    c.Fill(x - 80 * s, y - 80 * s, x + 80 * s, y + 100 * s,
           [=](float px, float py) { return sdf::Ellipse(px, py, x, y, 62 * s, 52 * s); },
           paint::Radial{x, y - 10 * s, 70 * s, Hex(0xFFD27A), Hex(0xD8352B)});
    for (int k = -1; k <= 1; ++k)
        c.Fill(x - 70 * s, y - 60 * s, x + 70 * s, y + 60 * s,
               [=](float px, float py) { return sdf::Ring(sdf::Ellipse(px, py, x, y, 22 * s + std::abs(k) * 22 * s, 52 * s), 2.5f * s); },
               paint::Solid{Hex(0x8E1E18, 0.5f)});
    c.Fill(x - 30 * s, y - 70 * s, x + 30 * s, y + 90 * s, [=](float px, float py) {
        return std::min(sdf::RoundRect(px, py, x, y - 52 * s, 24 * s, 7 * s, 3 * s), sdf::RoundRect(px, py, x, y + 52 * s, 24 * s, 7 * s, 3 * s));
    }, paint::Solid{Hex(0x3A1E10)});
    c.Fill(x - 10 * s, y + 50 * s, x + 10 * s, y + 130 * s,
           [=](float px, float py) { return sdf::Capsule(px, py, x, y + 60 * s, x, y + 110 * s, 3 * s); }, paint::Solid{Hex(0xE3B75A)});
}

}  // namespace

Canvas ScenePainter::Background(int which) {
    Canvas c(W, H);
    Rand rnd{std::uint32_t(101 + which * 7919)};
    switch (which) {
        case 0: {  // bamboo grove at dusk
            Sky(c, Hex(0x2E1F4F), Hex(0xC86B6B), Hex(0xF4C98E), 0.55f);
            Glow(c, 540, 1180, 420, Hex(0xFFE3A6, 0.55f));
            Ridge(c, 1560, 60, 0.004f, 1.0f, Hex(0x6B3D5E, 0.55f), 3);
            Ridge(c, 1700, 50, 0.006f, 2.5f, Hex(0x4A2A4A, 0.7f), 2);
            Color far = Hex(0x3A2248, 0.35f), near = Hex(0x22142E, 0.8f);
            for (float x : {40.0f, 150.0f, 960.0f, 1050.0f}) BambooStalk(c, x, -40, 34, far, (x < 540 ? 30.0f : -30.0f));
            for (float x : {-10.0f, 90.0f, 1000.0f}) BambooStalk(c, x, -40, 46, near, (x < 540 ? 20.0f : -20.0f));
            for (int i = 0; i < 26; ++i) {
                bool left = i % 2 == 0;
                float x = left ? 60 + rnd.Next() * 140 : 880 + rnd.Next() * 140, y = 80 + rnd.Next() * 1700;
                Leaf(c, x, y, 90 + rnd.Next() * 50, left ? 0.2f + rnd.Next() * 0.7f : kPi - 0.2f - rnd.Next() * 0.7f, near);
            }
            break;
        }
        case 1: {  // jade mist: layered hills fading into fog
            Sky(c, Hex(0x0F3D3E), Hex(0x5FA89A), Hex(0xD6EEDF), 0.6f);
            Glow(c, 780, 420, 260, Hex(0xF4FFE8, 0.45f));
            Ridge(c, 560, 110, 0.005f, 0.3f, Hex(0x2F6F66, 0.35f), 4);
            Ridge(c, 1350, 120, 0.004f, 2.0f, Hex(0x3F8A7A, 0.45f), 3);
            for (int i = 0; i < 5; ++i) {
                float y = 700 + i * 260;
                c.Fill(0, y - 200, W, y + 200, [=](float px, float py) { return sdf::Ellipse(px, py, 540 + (i % 2 ? 200 : -200), y, 700, 60); },
                       paint::Solid{Hex(0xFFFFFF, 0.12f)}, 60.0f);
            }
            Ridge(c, 1600, 100, 0.006f, 4.0f, Hex(0x2A6B5A, 0.65f), 2);
            Ridge(c, 1780, 70, 0.008f, 1.1f, Hex(0x1B4D40, 0.85f), 2);
            break;
        }
        case 2: {  // night with lanterns
            Sky(c, Hex(0x090E24), Hex(0x1B2A5C), Hex(0x3A2A5E), 0.6f);
            for (int i = 0; i < 160; ++i) {
                float x = rnd.Next() * W, y = rnd.Next() * H * 0.75f, r = 1.2f + rnd.Next() * 2.2f;
                float a = 0.35f + rnd.Next() * 0.6f;
                c.Fill(x - 8, y - 8, x + 8, y + 8, [=](float px, float py) { return sdf::Circle(px, py, x, y, r); }, paint::Solid{Hex(0xFFF6D8, a)}, 1.5f);
            }
            Glow(c, 820, 330, 200, Hex(0xFFF2C8, 0.35f));
            c.Fill(700, 210, 940, 450, [](float px, float py) { return sdf::Circle(px, py, 820, 330, 86); }, paint::Radial{800, 310, 110, Hex(0xFFFBEA), Hex(0xF2DFA8)});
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
            struct Seg { float ax, ay, bx, by, r; };
            const Seg branch[] = {{-40, 120, 300, 260, 18}, {300, 260, 520, 240, 11}, {180, 210, 260, 90, 9}, {300, 260, 420, 380, 8},
                                  {1120, 1600, 880, 1720, 16}, {880, 1720, 760, 1690, 9}};
            for (const Seg& s : branch)
                c.Fill(std::min(s.ax, s.bx) - s.r, std::min(s.ay, s.by) - s.r, std::max(s.ax, s.bx) + s.r, std::max(s.ay, s.by) + s.r,
                       [=](float px, float py) { return sdf::Capsule(px, py, s.ax, s.ay, s.bx, s.by, s.r); }, paint::Solid{wood});
            for (int i = 0; i < 34; ++i) {
                const Seg& s = branch[i % 6];
                float t = rnd.Next();
                float x = s.ax + (s.bx - s.ax) * t + (rnd.Next() - 0.5f) * 60, y = s.ay + (s.by - s.ay) * t + (rnd.Next() - 0.5f) * 60;
                Blossom(c, x, y, 12 + rnd.Next() * 8, Hex(rnd.Next() < 0.5f ? 0xFFB7C9 : 0xFF9DB6, 0.95f), Hex(0xFFE08A));
            }
            for (int i = 0; i < 24; ++i) {
                float x = rnd.Next() * W, y = 300 + rnd.Next() * 1400, a = rnd.Next() * kPi;
                bool edge = x < 200 || x > 880;
                c.Fill(x - 20, y - 20, x + 20, y + 20, [=](float px, float py) { return sdf::Ellipse(px, py, x, y, 10, 5.5f, a); },
                       paint::Solid{Hex(0xFF9DB6, edge ? 0.7f : 0.3f)});
            }
            break;
        }
        default: {  // ocean calm
            Sky(c, Hex(0x0D3559), Hex(0x4F9CC9), Hex(0xBFE6F2), 0.45f);
            Glow(c, 540, 760, 300, Hex(0xFFF3D6, 0.5f));
            c.Fill(440, 660, 640, 860, [](float px, float py) { return sdf::Circle(px, py, 540, 760, 70); }, paint::Solid{Hex(0xFFF7E2, 0.85f)}, 3.0f);
            Ridge(c, 900, 30, 0.006f, 1.0f, Hex(0x2E6F8F, 0.5f), 2);
            for (int i = 0; i < 7; ++i) {
                float base = 980 + i * 140;
                Color col = Mix(Hex(0x5FB3D6, 0.35f), Hex(0x1C5D86, 0.55f), i / 6.0f);
                c.Fill(0, base - 40, W, H, [=](float x, float y) { return base + 14 * std::sin(x * 0.012f + i * 1.3f) - y; }, paint::Solid{col}, 2.0f);
            }
            for (int i = 0; i < 9; ++i) {
                float y = 920 + i * 46, hw = 90 - i * 8;
                c.Fill(540 - hw - 10, y - 10, 540 + hw + 10, y + 10, [=](float px, float py) { return sdf::Capsule(px, py, 540 - hw, y, 540 + hw, y, 3); },
                       paint::Solid{Hex(0xFFF7E2, 0.35f)}, 2.0f);
            }
            break;
        }
    }
    return c;
}

}  // namespace ui
