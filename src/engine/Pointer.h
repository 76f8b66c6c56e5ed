#pragma once
#include "engine/Math.h"

namespace engine {

class GameObject;

// A pointer event as delivered to handlers. Positions are in world units.
struct PointerEvent {
    Vec2 position;       // current
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // since the last event
    int pointerId = 0;
    GameObject* pressed = nullptr;  // object that received the down
    bool dragging = false;
    Vec2 scrollDelta;  // wheel notches of a scroll, y positive away from the user
};

// Handler interfaces; a component implements those it needs. The input system delivers each
// event to the first handler found from the hit object up through its parents.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent& e) = 0;
    virtual void OnEndDrag(const PointerEvent&) {}
};
// A mouse wheel turned over the object.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEvent& e) = 0;
};

}  // namespace engine
