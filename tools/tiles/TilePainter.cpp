/*
 * Builds each tile sprite as a stack of filled distance shapes on a 128 by 160 canvas, with later
 * fills covering earlier ones. FaceSdf is the shared outline: shadow, sides, bevel, rim and
 * overlays are the same rounded rectangle shifted or inset, so they stay aligned. Face and Back
 * both start from Body, and Face then has TileFaceArt draw the symbol on top. Shape, Light and
 * Ring read no style, so one copy of each fits every set.
 */
#include "tiles/TilePainter.h"

#include <cmath>

#include "art/Paint.h"
#include "art/Sdf.h"
#include "tiles/TileFaceArt.h"

namespace tiles {

using namespace art;
using G = TileGeometry;

namespace {

// Signed distance to the face outline, negative inside, moved by (dx, dy) and shrunk by inset; a
// negative inset grows it. The corner radius shrinks along with the sides to keep the corners
// concentric, so inset must stay below kRadius: an inset of 10 leaves a radius of 3.
float FaceSdf(float x, float y, float dx = 0, float dy = 0, float inset = 0)
{
    return sdf::RoundRect(x, y, G::CentreX() + dx, G::CentreY() + dy, G::kFaceW / 2 - inset, G::kFaceH / 2 - inset,
                          G::kRadius - inset);
}

// Cheap smooth value noise for wood grain and jade veins.
float Wave(float x, float y, float seed)
{
    // The two sines weigh 0.5 each, so the result stays within -1 to 1, the scale that the marble
    // threshold in Body relies on.
    return std::sin(x * 0.11f + std::sin(y * 0.045f + seed) * 2.2f + seed * 3.0f) * 0.5f +
           std::sin(x * 0.23f + y * 0.02f + std::sin(y * 0.09f + seed * 1.7f) * 1.5f) * 0.5f;
}

}  // namespace

void TilePainter::Body(Canvas& c, bool faceDown)
{
    const float W = G::kWidth, H = G::kHeight;
    // Soft shadow beyond the sides.
    c.Fill(
        0, 0, W, H, [](float x, float y) { return FaceSdf(x, y, G::kDepthX + 1.5f, G::kDepthY + 2.5f, 1); },
        paint::Solid{Hex(0x000000, 0.38f)}, 7.0f);
    // The sides: the face swept down-right, near slab first seen from the back.
    int steps = int(G::kDepthX);
    // Goes from the deepest slab to the nearest so that nearer ones cover farther ones. With nine
    // steps ox equals i; i = 0 is left out because the face fill below takes that place.
    for (int i = steps; i >= 1; --i) {
        float t = float(i) / steps;
        float ox = G::kDepthX * t, oy = G::kDepthY * t;
        // With nearShare 0.45, i = 5 gives t = 0.56 and the far colours, i = 4 gives 0.44 and the
        // near ones. A share of 0 or 1 causes no division by zero, since the branch dividing by it
        // is then never reached.
        Color side = t > style_.nearShare ? style_.sideFar : style_.sideNear;
        if (t > style_.nearShare)
            side = Mix(Lighten(style_.sideFar, 0.12f), style_.sideFar, (t - style_.nearShare) / (1 - style_.nearShare));
        else
            side = Mix(Lighten(style_.sideNear, 0.1f), Darken(style_.sideNear, 0.08f), t / style_.nearShare);
        c.Fill(
            0, 0, W, H, [&](float x, float y) { return FaceSdf(x, y, ox, oy); },
            paint::Linear{G::kFaceX, G::kFaceY, G::kFaceX + G::kFaceW, G::kFaceY + G::kFaceH, Lighten(side, 0.08f),
                          Darken(side, 0.12f)});
    }
    // A dark seam where the layers meet gives the edge some crispness.
    c.Fill(
        0, 0, W, H, [](float x, float y) { return sdf::Ring(FaceSdf(x, y, G::kDepthX, G::kDepthY), 1.2f); },
        paint::Solid{Hex(0x000000, 0.22f)});

    Color top = faceDown ? Lighten(style_.back, 0.12f) : style_.faceTop;
    Color bottom = faceDown ? Darken(style_.back, 0.15f) : style_.faceBottom;
    c.Fill(
        0, 0, W, H, [](float x, float y) { return FaceSdf(x, y); },
        paint::Linear{G::kFaceX, G::kFaceY, G::kFaceX + G::kFaceW * 0.4f, G::kFaceY + G::kFaceH, top, bottom});

    if (!faceDown && style_.decor == FaceDecor::Grain) {
        Color grain = style_.decorColor;
        c.Fill(
            0, 0, W, H,
            [](float x, float y) {
                // Grain runs down the tile, wobbling slowly.
                float v = std::sin(x * 0.42f + 2.2f * std::sin(y * 0.035f + 1.3f) + 0.8f * std::sin(x * 0.07f));
                // The max intersects two shapes: the face inset by 2, which keeps grain off the
                // rim, and the thin bands where v is within 0.16 of zero.
                return std::max(FaceSdf(x, y, 0, 0, 2), (std::fabs(v) - 0.16f) * 4.0f);
            },
            paint::Solid{grain}, 2.0f);
    } else if (!faceDown && style_.decor == FaceDecor::Marble) {
        c.Fill(
            0, 0, W, H,
            [](float x, float y) {
                float w = Wave(x + y * 0.7f, y - x * 0.3f, 4.1f);
                // The sign is the reverse of the grain test: colour goes where |w| exceeds 0.22.
                // For w = 0.5 the term is -1.4, inside; for w = 0 it is 1.1, outside.
                return std::max(FaceSdf(x, y, 0, 0, 2), (0.22f - std::fabs(w)) * 5.0f);
            },
            paint::Solid{style_.decorColor}, 3.0f);
    }
    // Bevel: light along the upper-left inside edge, shade along the lower-right.
    c.Fill(
        0, 0, W, H,
        [](float x, float y) { return std::max(sdf::Ring(FaceSdf(x, y, 0, 0, 2.2f), 2.4f), FaceSdf(x, y, -2, -2)); },
        paint::Linear{G::kFaceX, G::kFaceY, G::kFaceX + G::kFaceW, G::kFaceY + G::kFaceH, style_.highlight,
                      WithAlpha(style_.highlight, 0.0f)},
        1.5f);
    c.Fill(
        0, 0, W, H, [](float x, float y) { return sdf::Ring(FaceSdf(x, y, 0, 0, 0.6f), 1.3f); },
        paint::Solid{style_.rim});

    // The back gets a frame, a diamond and a dot in place of the style's decor, so InnerLine shows
    // only on face-up tiles.
    if (faceDown) {
        Color line = Lighten(style_.back, 0.35f);
        c.Fill(
            0, 0, W, H, [](float x, float y) { return sdf::Ring(FaceSdf(x, y, 0, 0, 10), 2.5f); }, paint::Solid{line});
        float cx = G::CentreX(), cy = G::CentreY();
        std::vector<sdf::Vec2> diamond = {{cx, cy - 30}, {cx + 22, cy}, {cx, cy + 30}, {cx - 22, cy}};
        c.Fill(
            0, 0, W, H, [&](float x, float y) { return sdf::Ring(sdf::Polygon(x, y, diamond), 3); },
            paint::Solid{line});
        c.Fill(
            0, 0, W, H, [&](float x, float y) { return sdf::Circle(x, y, cx, cy, 7); }, paint::Solid{line});
    } else if (style_.decor == FaceDecor::InnerLine) {
        c.Fill(
            0, 0, W, H, [](float x, float y) { return sdf::Ring(FaceSdf(x, y, 0, 0, 5.5f), 1.3f); },
            paint::Solid{style_.decorColor});
    }
}

// Body has to run first, as its face fill would cover the symbol. The index goes to Draw without a
// range check here.
Canvas TilePainter::Face(int face)
{
    Canvas c(G::kWidth, G::kHeight);
    Body(c, false);
    TileFaceArt art(c, style_, fonts_, G::CentreX(), G::CentreY());
    art.Draw(face);
    return c;
}

Canvas TilePainter::Back()
{
    Canvas c(G::kWidth, G::kHeight);
    Body(c, true);
    return c;
}

Canvas TilePainter::Shape()
{
    Canvas c(G::kWidth, G::kHeight);
    const Color white = Hex(0xffffff);
    // Uses the same offsets as Body but runs down to 0, so the face itself is included and the
    // silhouette matches the sprite without its shadow.
    for (int i = int(G::kDepthX); i >= 0; --i) {
        const float t = float(i) / G::kDepthX;
        c.Fill(
            0, 0, G::kWidth, G::kHeight,
            [t](float x, float y) { return FaceSdf(x, y, G::kDepthX * t, G::kDepthY * t); }, paint::Solid{white});
    }
    return c;
}

Canvas TilePainter::Light()
{
    Canvas c(G::kWidth, G::kHeight);
    c.Fill(
        0, 0, G::kWidth, G::kHeight, [](float x, float y) { return FaceSdf(x, y); },
        paint::Linear{G::kFaceX, G::kFaceY, G::kFaceX + G::kFaceW, G::kFaceY + G::kFaceH, Hex(0xffffff, 1.0f),
                      Hex(0xffffff, 0.35f)});
    return c;
}

Canvas TilePainter::Ring()
{
    Canvas c(G::kWidth, G::kHeight);
    // The inset of -1.5 puts the ring's contour 1.5 pixels outside the face. As the face starts at
    // 3, that is also 1.5 pixels from the canvas edge, which leaves little room for a wider ring.
    c.Fill(
        0, 0, G::kWidth, G::kHeight, [](float x, float y) { return sdf::Ring(FaceSdf(x, y, 0, 0, -1.5f), 3.5f); },
        paint::Solid{Hex(0xffffff)}, 2.5f);
    return c;
}

}  // namespace tiles
