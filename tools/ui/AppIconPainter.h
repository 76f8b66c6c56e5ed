#pragma once
#include <vector>

#include "art/Canvas.h"
#include "art/FontBook.h"

namespace ui {

// The application icon (window icon and the desktop's launcher icon): an ivory tile with a red
// character leaning on a second tile, over a rounded jade square.
class AppIconPainter {
public:
    // The square sizes written for the desktop's icon theme.
    static const std::vector<int>& Sizes();
    // The icon at size x size pixels, drawn for that size (not scaled from another).
    static art::Canvas Icon(art::FontBook& fonts, int size);
};

}  // namespace ui
