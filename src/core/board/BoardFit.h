#pragma once
#include "core/board/Layout.h"

namespace board {

// The play screen's board geometry in canvas units (reference pixels 1080 x 1920, y up, origin
// at the play screen's centre). The play screen's scene takes its values from here.
struct BoardGeometry {
    static constexpr float WidthPerCard = 40.5f, HeightPerCard = 52.5f;  // half a tile face (81 x 105)
    static constexpr float TileWidth = 96, TileHeight = 120;         // displayed tile sprite (128 x 160 art at 0.75)
    static constexpr float StartPosX = -364.5f, StartPosY = 215.0f;  // cell (0,0) in a layer container (FirstIndex)
    static constexpr float LayerOffsetX = -7,
                           LayerOffsetY = 8;  // each layer container z sits at (z*dx, z*dy) in TableCard
    static constexpr float DefaultBoardX = 0, DefaultBoardY = 265;  // defaultBoardPos of TableCard
    static constexpr int LayerCount = 5;                            // layer containers (z in 0..4)
    // The play area: between the top bar and the bottom controls on a 9:16 screen.
    static constexpr float AreaLeft = -530, AreaRight = 530, AreaBottom = -690, AreaTop = 640;
    // The least width a tile is drawn at: about 7 mm, a fingertip, on a 6.5-inch 20:9 phone,
    // whose 1080 reference pixels span 68 mm (15.9 to the millimetre). A board that would need
    // smaller tiles to fit is drawn at this size and panned.
    static constexpr float FingerTileWidth = 112;
    // The most a board is enlarged: a small board's tiles stop growing at twice their size.
    static constexpr float MaxScreenScale = 2.0f;
};

// How a layout sits on the play screen: the layer containers' scale, the board root's position,
// and the bounds the scale was chosen from.
struct BoardFit {
    float scale;
    float rootX, rootY;
    int minX, maxX, minY, maxY, reach, extra, size;
};

// Bounds, scale and board position as the board set-up computes them while dealing `layout`.
// Slots on a layer at or above `layerCount` cannot be placed and are left out. Sizes above the
// table keep `previousScale`.
BoardFit ComputeFit(const Layout& layout, int layerCount, float previousScale = 1.0f);

// A rectangle in canvas units.
struct Extent {
    float left, right, bottom, top;
};

// The rectangle covered by every tile sprite of `layout` placed with `fit`; all zero for no tile.
Extent ComputeExtent(const Layout& layout, const BoardFit& fit);

// How the play screen draws a board: the scale that makes its tiles as large as the play area
// allows (within BoardGeometry's finger width and largest scale), the board root that centres
// it in the area, and how far it may be panned each way from there when, drawn at the finger
// width, it is larger than the area (0 when it fits).
struct ScreenFit {
    float scale;
    float rootX, rootY;
    float panX, panY;
};

// The screen fit of `layout` (slots on layers at or above `layerCount` left out); a layout with
// no tile keeps scale 1 at the default board position.
ScreenFit FitToArea(const Layout& layout, int layerCount);

}  // namespace board
