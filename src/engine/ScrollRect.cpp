/*
 * Scrolls a content object inside a viewport by drag, wheel, glide and spring. Both rectangles are
 * measured in the frame of the content's parent, the one its local position uses, so edges,
 * offsets and positions can be added directly. Overshoot gives the correction back to the edge,
 * and dragging, the wheel and LateUpdate apply it according to the movement type. Moves go through
 * SetContentPosition, which also reports them; LateUpdate measures the drag speed, runs the motion
 * after release and catches moves made elsewhere.
 */
#include "engine/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {

namespace {

// How far a drag past the edge shows: the further out, the less it follows the pointer.
float RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0) return 0;
    // Approaches the view size without reaching it: in a view of 200, a pull of 100 past the edge
    // shows as about 43 and one of 1000 as about 147.
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` reaching it in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 however long the frame. From 10 towards 0 at
    // rest, with smoothTime 0.1 and dt 0.02, x is 0.4, decay about 0.67 and the result about 9.4.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

// Bounding box of `obj`'s rectangle in the local frame of `frame` (world when null).
Rect BoundsIn(const GameObject& obj, const GameObject* frame)
{
    Rect r = obj.LocalRect();
    Affine toFrame = obj.LocalToWorld();
    if (frame) toFrame = frame->LocalToWorld().Inverse() * toFrame;
    // All four corners are needed, as under a rotation any of them can be the extreme one.
    Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
    float inf = std::numeric_limits<float>::infinity();
    float x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
    for (Vec2 c : corners) {
        Vec2 p = toFrame.Apply(c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

float& Axis(Vec2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
float Min(const Rect& r, int axis)
{
    return axis == 0 ? r.x : r.y;
}
float Size(const Rect& r, int axis)
{
    return axis == 0 ? r.w : r.h;
}

}  // namespace

Rect ScrollRect::ViewBounds() const
{
    const GameObject* view = viewport ? viewport : gameObject();
    if (!view || !content) return {};
    return BoundsIn(*view, content->parent());
}

Rect ScrollRect::ContentBounds() const
{
    if (!content) return {};
    Rect bounds = BoundsIn(*content, content->parent());
    // Content smaller than the view behaves as if it filled the view, placed by its pivot.
    Rect view = ViewBounds();
    Vec2 pivot = content->hasRect() ? content->rect().pivot : Vec2{0.5f, 0.5f};
    float excessX = view.w - bounds.w, excessY = view.h - bounds.h;
    if (excessX > 0) {
        // Keeps the pivot's point in place. Content 0..40 in a view 100 wide becomes 0..100 with
        // pivot 0, -30..70 with 0.5 and -60..40 with 1.
        float center = bounds.x + bounds.w / 2 - excessX * (pivot.x - 0.5f);
        bounds.w = view.w;
        bounds.x = center - bounds.w / 2;
    }
    if (excessY > 0) {
        float center = bounds.y + bounds.h / 2 - excessY * (pivot.y - 0.5f);
        bounds.h = view.h;
        bounds.y = center - bounds.h / 2;
    }
    return bounds;
}

Vec2 ScrollRect::Overshoot(Vec2 contentPos) const
{
    Vec2 offset{};
    if (!content || movementType == MovementType::Unrestricted) return offset;
    Rect view = ViewBounds(), bounds = ContentBounds();
    // The position asked about may not be applied yet, so the current bounds are shifted by the
    // difference.
    Vec2 delta = contentPos - content->localPosition().XY();
    if (horizontal) {
        // With the view at 0..100 and content at 0..300, a shift of +20 opens a gap at the low
        // side and returns -20; a shift of -250 brings the far edge to 50 and returns +50.
        float minOffset = view.x - (bounds.x + delta.x);
        float maxOffset = (view.x + view.w) - (bounds.x + bounds.w + delta.x);
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        // A list taller than the view rests against its top edge first.
        float minOffset = view.y - (bounds.y + delta.y);
        float maxOffset = (view.y + view.h) - (bounds.y + bounds.h + delta.y);
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p)
{
    if (!content) return;
    Vec3 current = content->localPosition();
    if (!horizontal) p.x = current.x;
    if (!vertical) p.y = current.y;
    if (p.x == current.x && p.y == current.y) return;
    content->SetLocalPosition({p.x, p.y, current.z});
    // Recorded before the event, so NotifyIfMoved does not report this move again and a listener
    // that scrolls finds current values.
    lastNotified_ = p;
    notified_ = true;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::NotifyIfMoved()
{
    Vec2 now = content->localPosition().XY();
    if (!notified_) {
        // The first frame only notes where the scene put the content.
        notified_ = true;
        lastNotified_ = now;
    } else if (now != lastNotified_) {
        lastNotified_ = now;
        onValueChanged.Invoke(normalizedPosition());
    }
}

Vec2 ScrollRect::PointerInContentFrame(Vec2 world) const
{
    // The content's position is in its parent's frame; a world-space delta would be wrong under a
    // scaled or rotated parent.
    const GameObject* frame = content ? content->parent() : nullptr;
    return frame ? frame->WorldToLocal(world) : world;
}

Vec2 ScrollRect::normalizedPosition() const
{
    Rect view = ViewBounds(), bounds = ContentBounds();
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        // A view of 0..100 over content at -50..250 hides 200 and gives 50 / 200 = 0.25. With the
        // content pulled past an edge the value leaves 0..1.
        float hidden = Size(bounds, axis) - Size(view, axis);
        if (hidden <= 0.001f)
            Axis(out, axis) = Min(view, axis) > Min(bounds, axis) + 0.001f ? 1.0f : 0.0f;
        else
            Axis(out, axis) = (Min(view, axis) - Min(bounds, axis)) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p)
{
    if (!content) return;
    Rect view = ViewBounds(), bounds = ContentBounds();
    Vec2 pos = content->localPosition().XY();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float value = Axis(p, axis);
        // NaN leaves that axis where it is.
        if (std::isnan(value)) continue;
        float hidden = Size(bounds, axis) - Size(view, axis);
        // The inverse of normalizedPosition: 0.25 with 200 hidden puts the content's low edge 50
        // before the view's. The value is not clamped.
        float wantedMin = Min(view, axis) - value * hidden;
        float target = Axis(pos, axis) + wantedMin - Min(bounds, axis);
        // Tiny differences are ignored, so setting the current value again does not end a glide.
        if (std::fabs(target - Axis(pos, axis)) > 0.01f) {
            Axis(pos, axis) = target;
            Axis(velocity_, axis) = 0;
        }
    }
    SetContentPosition(pos);
}

void ScrollRect::OnPointerDown(const PointerEvent&)
{
    StopMovement();
}

void ScrollRect::OnBeginDrag(const PointerEvent& e)
{
    if (!content || !isActiveAndEnabled()) return;
    // The press may have gone to a button inside the list; a new drag always stops the fling.
    StopMovement();
    dragging_ = true;
    // OnDrag measures from these two starting points rather than from event to event, so
    // corrections at an edge do not add up and the content stays tied to the pointer.
    dragStartPointer_ = PointerInContentFrame(e.position);
    dragStartContent_ = content->localPosition().XY();
}

void ScrollRect::OnDrag(const PointerEvent& e)
{
    if (!dragging_ || !content || !isActiveAndEnabled()) return;
    Vec2 pointerDelta = PointerInContentFrame(e.position) - dragStartPointer_;
    Vec2 position = dragStartContent_ + pointerDelta;
    Vec2 offset = Overshoot(position);
    // First back to the edge, then out again by the damped part: 100 too far in a view of 200 ends
    // about 43 past it. Clamped stays at the edge; Unrestricted gets no offset.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect view = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.w);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.h);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&)
{
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEvent& e)
{
    if (!content || dragging_) return;
    Vec2 notches = e.scrollDelta;
    Vec2 move{horizontal ? -notches.x : 0, vertical ? -notches.y : 0};
    // A list that runs sideways only takes the common wheel too: towards the user shows the right.
    if (horizontal && !vertical && notches.x == 0) move.x = notches.y;
    if (move == Vec2{}) return;
    StopMovement();
    Vec2 position = content->localPosition().XY() + move * scrollSensitivity;
    if (movementType != MovementType::Unrestricted) position += Overshoot(position);
    SetContentPosition(position);
    // Keeps the wheel's jump out of the measured speed if a drag starts before the next
    // LateUpdate.
    prevPosition_ = content->localPosition().XY();
}

void ScrollRect::OnDisable()
{
    // Left set, it would hold off the wheel, the spring and the glide after the component is
    // enabled again.
    dragging_ = false;
    StopMovement();
}

void ScrollRect::LateUpdate()
{
    if (!content) return;
    // Unscaled, so a list still glides while game time is stopped.
    float dt = Time::unscaledDeltaTime();
    Vec2 position = content->localPosition().XY();
    if (dt > 0) {
        Vec2 offset = Overshoot(position);
        if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
            for (int axis = 0; axis < 2; ++axis) {
                float& speed = Axis(velocity_, axis);
                if (!(axis == 0 ? horizontal : vertical)) {
                    speed = 0;
                } else if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                    float now = Axis(position, axis);
                    Axis(position, axis) = SmoothDamp(now, now + Axis(offset, axis), speed, elasticity, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                } else if (inertia) {
                    // decelerationRate is the part of the speed left after one second: at 0.25, a
                    // frame of 0.5 s turns 200 into 100 and moves the content by 50.
                    speed *= std::pow(decelerationRate, dt);
                    // Decay alone only approaches zero; the cut-off ends the glide, so it stops
                    // asking for frames.
                    if (std::fabs(speed) < 1) speed = 0;
                    Axis(position, axis) += speed * dt;
                } else {
                    speed = 0;
                }
            }
            if (movementType == MovementType::Clamped) position += Overshoot(position);
            SetContentPosition(position);
        }
        if (dragging_ && inertia) {
            Vec2 moved = (content->localPosition().XY() - prevPosition_) / dt;
            // Smooths the drag speed: at dt 0.02 a fifth of the new measurement is taken over,
            // from 0.1 s on all of it. Holding the pointer still before release lets the speed
            // fade, so no fling follows.
            float t = std::min(1.0f, dt * 10);
            velocity_ = velocity_ + (moved - velocity_) * t;
        }
    }
    prevPosition_ = content->localPosition().XY();
    // A drag, a glide or a spring back goes on in the next frame.
    if (dragging_ || velocity_ != Vec2{} || Overshoot(prevPosition_) != Vec2{}) Engine::RequestFrame();
    // Moves made by others (layout, scene code) are reported too.
    NotifyIfMoved();
}

void ScrollRect::RemapReferences(const CloneMap& map)
{
    // Without this a cloned component would go on scrolling the original's content.
    content = map.Map(content);
    viewport = map.Map(viewport);
}

}  // namespace engine
