#pragma once
#include "art/Canvas.h"

namespace ui {

// Draws the 1080 x 1920 backgrounds behind the board: soft gradients and a few abstract shapes
// kept to the edges so the middle, where the tiles lie, stays calm.
class ScenePainter {
public:
    static constexpr int kCount = 5;
    // Background 0 bamboo dusk, 1 jade mist, 2 night lanterns, 3 sakura dawn, 4 ocean calm.
    static art::Canvas Background(int which);
};

}  // namespace ui
