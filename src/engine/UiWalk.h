#pragma once
#include <functional>

#include "engine/Math.h"

namespace engine {

class GameObject;

// What the walk knows about an object when it reaches it.
struct UiNode {
    GameObject* obj;
    Affine localToWorld;
    float alpha;          // product of the canvas-group alphas above and on it
    bool blocksRaycasts;  // every group above lets raycasts through to targets
    bool interactable;
    bool clipped;
    Rect clip;  // screen pixels
    Vec2 size;  // obj->size(), measured on the way down
    // obj->LocalRect() from the size measured on the way down.
    Rect LocalRect() const;
};

// Visits every active object of the loaded scenes in draw order (canvas sorting order, then
// scene order, then sibling order), computing transforms top-down. Return false from `fn` to
// skip an object's children.
void WalkUi(const std::function<bool(const UiNode&)>& fn);

// The screen-pixel bounding box of a local rect under `m`.
Rect ScreenBounds(const Affine& m, const Rect& local);

}  // namespace engine
