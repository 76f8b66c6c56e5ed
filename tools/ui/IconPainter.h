#pragma once
#include <string>
#include <vector>

#include "art/Canvas.h"

namespace ui {

// Draws the icons (128 x 128), the lucky wheel and its pointer, and the avatar portraits.
class IconPainter {
public:
    // Names of the round tool buttons with a white symbol (sound ... play).
    static const std::vector<std::string>& ToolIcons();
    // Names of the picture icons without a button base (gift, lock, stars, cups, red packet).
    static const std::vector<std::string>& PictureIcons();
    // The icon of a name from either list (a blank canvas for an unknown name).
    static art::Canvas Icon(const std::string& name);
    // A 720 x 720 wheel of eight coloured segments with a studded rim and a hub.
    static art::Canvas Wheel();
    // A 120 x 170 pointer whose tip points down at the wheel.
    static art::Canvas WheelPointer();
    // A 256 x 256 round portrait, 0 or 1.
    static art::Canvas Avatar(int which);
    // The sliding button list's handle (192 x 64): a dark pill with a white chevron pointing up or down.
    static art::Canvas Handle(bool up);
};

}  // namespace ui
