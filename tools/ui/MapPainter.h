#pragma once
#include <string>
#include <vector>

#include "art/Canvas.h"

namespace ui {

// Draws the map chunks: 1080 x 1920 meadow pictures stacked vertically, a winding path running
// through every one of them. The path and the ground depend only on y modulo the chunk height,
// so any chunk's top edge continues any chunk's bottom edge; the decorations differ per chunk
// and stay clear of the edges and of the path.
class MapPainter {
public:
    static constexpr int kChunks = 3, kWidth = 1080, kHeight = 1920, kButtonsPerChunk = 10;

    struct Place {
        int x, y;
    };

    static art::Canvas Chunk(int which);
    // Where level buttons sit on a chunk, in pixels from its top-left, ordered from the bottom
    // up (the way the levels climb).
    static std::vector<Place> Places();
    // The JSON document listing the places of every chunk.
    static std::string PathJson();
};

}  // namespace ui
