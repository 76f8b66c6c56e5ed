#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

// Keeps the active children of its object on a grid of `columns`, row after row from the top,
// each row centred, so lists made at run time (world cards, level cells, page dots) line up the
// way the screen's design places them. With `fitHeight` the object grows to its rows (a scroll
// view's content).
class GridLayout : public engine::Cloneable<GridLayout> {
public:
    int columns = 1;
    engine::Vec2 step{100, 100};  // distance between neighbouring cells
    bool fitHeight = false;

    // Places the children; cheap enough to run every frame for the lists it serves.
    void LateUpdate() override;
    // Places the children now.
    void Arrange();
};
