#pragma once
#include <string>
#include <vector>

#include "art/Color.h"

namespace tiles {

// Decoration drawn on the face under the symbols, one per style.
enum class FaceDecor { None, Marble, Grain, InnerLine };

// The look of one tile set: colours of the face, the sides and the symbols. Seven of these are
// the seven sets the player chooses from.
struct TileStyle {
    std::string name;
    art::Color faceTop, faceBottom;    // face gradient
    art::Color rim;                    // thin outline of the face
    art::Color highlight;              // bevel light on the upper-left of the face
    art::Color sideNear, sideFar;      // the depth: the slab under the face, then the back
    float nearShare;                   // fraction of the depth in the near colour
    art::Color ink, red, green, blue;  // symbol colours
    art::Color engrave;                // the lit lower edge of engraved symbols
    art::Color back;                   // colour of the tile back
    FaceDecor decor;
    art::Color decorColor;
};

// The seven sets, in the order of the tile-set preference value (0..6).
const std::vector<TileStyle>& AllTileStyles();

}  // namespace tiles
