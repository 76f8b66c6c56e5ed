#pragma once
#include "art/Canvas.h"
#include "art/FontBook.h"

namespace ui {

// Draws the frames and small parts of the interface: pop-up frame and title ribbon, panels, the
// dark bar, the progress bar, digits, the white pixel block, the glow and the tile selection frame.
class UiKitPainter {
public:
    // 960 x 1240: cream pop-up with a warm border and the title ribbon across its top.
    static art::Canvas PopupFrame();
    // 780 x 180 ribbon banner for titles.
    static art::Canvas Ribbon();
    // 640 x 420 small cream panel.
    static art::Canvas PanelSmall();
    // 800 x 400 recessed inner panel for lists and text.
    static art::Canvas PanelInner();
    // 1080 x 180 dark translucent bar.
    static art::Canvas BarDark();
    // 640 x 64 progress bar frame; 620 x 44 fill.
    static art::Canvas ProgressFrame();
    static art::Canvas ProgressFill();
    // 80 x 110 golden digit 0..9.
    static art::Canvas Digit(art::FontBook& fonts, int n);
    // 8 x 8 white.
    static art::Canvas White();
    // 256 x 256 soft white circle fading out.
    static art::Canvas Glow();
    // 126 x 124 calendar day cell: a light tile with a soft edge.
    static art::Canvas DayCell();
    // 126 x 124 cover over a day not open yet: translucent grey with a small padlock.
    static art::Canvas DayBlock();
    // 148 x 146 golden frame around the selected day.
    static art::Canvas DaySelect();
    // 128 x 160 glowing frame that fits over a tile face.
    static art::Canvas TileSelect();
};

}  // namespace ui
