#pragma once
#include "Shapes.h"
#include "TileSet.h"

namespace layouts {

// How the bottom layer's tiles are laid: in a plain grid, in rows shifted by half a tile in
// turn (bricks), or in columns shifted by half a tile in turn.
enum class Lattice { Grid, Bricks, Columns };

// How each upper layer grows from the one beneath: tiles with neighbours on all four sides
// (pyramid), with neighbours left and right (ridge), over the middle of their supports
// (offset), or the outline drawn again smaller (rescale).
enum class Stacking { Pyramid, Ridge, Offset, Rescale };

// Everything that decides one board.
struct Recipe {
    const Shape* shape;
    Lattice lattice;
    bool evenColumns;  // ten columns (an even count, 0..18) rather than nine centred on the axis
    Stacking stacking;
    double radius;  // half the outline's width in canvas units
    double aspect;  // outline height over width
    int maxLayers;
};

// Draws `recipe`: the outline sampled on the bottom layer, then up to maxLayers - 1 layers stacked.
TileSet DrawBoard(const Recipe& recipe);

}  // namespace layouts
