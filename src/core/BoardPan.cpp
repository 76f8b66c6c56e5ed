/*
 * Moves a board within a rectangle around its centred place. SetBounds() fixes the centre and the
 * reach and puts the board there, OnDrag() then shifts it within them, and Offset() and
 * DescribeJson() report from the same fields.
 */
#include "core/BoardPan.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"

void BoardPan::SetBounds(engine::Vec3 centre, float panX, float panY)
{
    centre_ = centre;
    // A negative reach becomes 0, which keeps the lower limit of the clamps in OnDrag() from
    // passing the upper one.
    panX_ = std::max(0.0f, panX);
    panY_ = std::max(0.0f, panY);
    if (gameObject()) gameObject()->SetLocalPosition(centre_);
    SetEnabled(panX_ > 0 || panY_ > 0);
}

void BoardPan::OnDrag(const engine::PointerEvent& e)
{
    engine::GameObject* board = gameObject();
    engine::GameObject* parent = board ? board->parent() : nullptr;
    if (!parent) return;
    // The drag is in world units; the board moves in its parent's canvas units.
    const engine::Vec2 from = parent->WorldToLocal(e.position - e.delta), to = parent->WorldToLocal(e.position);
    engine::Vec3 p = board->localPosition();
    // With centre 10 and reach 5, x stays between 5 and 15.
    p.x = std::clamp(p.x + to.x - from.x, centre_.x - panX_, centre_.x + panX_);
    p.y = std::clamp(p.y + to.y - from.y, centre_.y - panY_, centre_.y + panY_);
    board->SetLocalPosition(p);
}

engine::Vec2 BoardPan::Offset() const
{
    if (!gameObject()) return {0, 0};
    const engine::Vec3 p = gameObject()->localPosition();
    return {p.x - centre_.x, p.y - centre_.y};
}

std::string BoardPan::DescribeJson() const
{
    const engine::Vec2 offset = Offset();
    return nlohmann::json{
        {"enabled", enabled()}, {"panX", panX_}, {"panY", panY_}, {"offsetX", offset.x}, {"offsetY", offset.y}}
        .dump();
}
