#pragma once
#include "art/Canvas.h"
#include "art/FontBook.h"
#include "tiles/TileStyle.h"

namespace tiles {

// Sprite geometry shared by every set: the face rectangle sits at the top left, the sides show
// below and to the right of it, and a soft shadow falls beyond them.
struct TileGeometry {
    static constexpr int kWidth = 128, kHeight = 160;
    static constexpr float kFaceX = 3, kFaceY = 3, kFaceW = 108, kFaceH = 140;
    static constexpr float kDepthX = 9, kDepthY = 10;
    static constexpr float kRadius = 13;
    static constexpr float CentreX() { return kFaceX + kFaceW / 2; }
    static constexpr float CentreY() { return kFaceY + kFaceH / 2; }
};

// Number of faces per set and the order of the suits in it.
constexpr int kFaceCount = 42;

// Draws whole tile sprites (shadow, sides, face and symbol) of one style.
class TilePainter {
public:
    TilePainter(const TileStyle& style, art::FontBook& fonts) : style_(style), fonts_(fonts) {}

    // The sprite of face 0..41.
    art::Canvas Face(int face);
    // The sprite of the tile lying face down.
    art::Canvas Back();
    // The whole tile (face and sides, no shadow) in plain white: the game tints it over a tile
    // to dim a blocked one or colour a selected one.
    static art::Canvas Shape();
    // A soft white light over the face, brightest at its upper left: laid over a free tile, it
    // lifts it from its blocked neighbours.
    static art::Canvas Light();
    // A soft white ring just outside the face: tinted, it rings a tile the game points at.
    static art::Canvas Ring();

private:
    void Body(art::Canvas& c, bool faceDown);

    const TileStyle& style_;
    art::FontBook& fonts_;
};

}  // namespace tiles
