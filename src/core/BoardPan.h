#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Pointer.h"

// Lets the player drag a board that is larger than the play area (drawn at a finger's size
// rather than shrunk to fit) within its bounds. It sits on the board root and is switched on
// only for such a board, so that on a board that fits every press stays a tap.
class BoardPan : public engine::Cloneable<BoardPan>, public engine::IDragHandler {
public:
    // The board root's centred place and how far it may move from there each way (canvas units);
    // with no room to move the pan switches itself off and the board goes back to its place.
    void SetBounds(engine::Vec3 centre, float panX, float panY);
    // Moves the board by the drag, kept within its bounds.
    void OnDrag(const engine::PointerEvent& e) override;
    // The board root's offset from its centred place.
    engine::Vec2 Offset() const;
    std::string DescribeJson() const override;

private:
    engine::Vec3 centre_{};
    float panX_ = 0, panY_ = 0;
};
