#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Pointer.h"

namespace engine {

class GameObject;
class Component;

// The raycast over visible UI targets and the delivery of pointer events to handlers.
class InputSystem {
public:
    // Front-most raycast target under a world point, honouring canvas groups, masks and
    // activity; null when nothing is hit.
    static GameObject* Raycast(Vec2 world);
    // Every raycast target under the point, front to back.
    static std::vector<GameObject*> RaycastAll(Vec2 world);
    // The click handler that a tap at `world` reaches (what a tap would press), or null.
    static GameObject* ClickTargetAt(Vec2 world);

    static void PointerDown(Vec2 world, int pointerId = 0);
    static void PointerMove(Vec2 world, int pointerId = 0);
    static void PointerUp(Vec2 world, int pointerId = 0);
    // Down and up at the same point.
    static void Tap(Vec2 world);
    // A wheel turned by `notches` at `world`: goes to the first scroll handler from the object
    // hit up through its parents; nothing when none is there.
    static void Scroll(Vec2 world, Vec2 notches);

    // Whether input reaches `obj` (active, enabled, every canvas group above interactable).
    static bool IsInteractable(const GameObject* obj);
    // Whether anything under `obj` can be seen: active, inside the canvas and its groups' alpha > 0.
    static bool IsVisible(const GameObject* obj);

    static void SetFocus(Component* inputField);
    static Component* Focused();
    static void Clear();

    // Travel (world units) beyond which a press turns into a drag.
    static inline float dragThreshold = 0.05f;
};

}  // namespace engine
