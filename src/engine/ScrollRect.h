#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Pointer.h"

namespace engine {

class GameObject;

// A scroll view: dragging moves `content` inside `viewport` (this object when unset) along the
// enabled axes, with inertia after release and an elastic pull back past the edges.
class ScrollRect : public Cloneable<ScrollRect>,
                   public IDragHandler,
                   public IPointerDownHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    GameObject* content = nullptr;
    GameObject* viewport = nullptr;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 160;  // content units a wheel notch moves
    Event<Vec2> onValueChanged;

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }
    // 0..1 per axis: 0 = left / bottom, 1 = right / top.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);

    void OnPointerDown(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    // A wheel notch away from the user shows what lies above (or, on a horizontal-only view,
    // to the right), `scrollSensitivity` units a notch; the wheel never pulls past the content's
    // edges (unrestricted views excepted) and stops a glide.
    void OnScroll(const PointerEvent& e) override;
    void LateUpdate() override;
    // A hidden scroll view lets go of its drag and stops moving.
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    Rect ViewBounds() const;     // in content-parent local units
    Rect ContentBounds() const;  // same frame
    Vec2 Overshoot(Vec2 contentPos) const;
    void SetContentPosition(Vec2 p);  // enabled axes only; reports the move
    void NotifyIfMoved();             // reports a move made by others
    Vec2 PointerInContentFrame(Vec2 world) const;
    Vec2 velocity_{};
    bool dragging_ = false;
    Vec2 dragStartContent_{};
    Vec2 dragStartPointer_{};
    Vec2 prevPosition_{};
    Vec2 lastNotified_{};
    bool notified_ = false;
};

}  // namespace engine
