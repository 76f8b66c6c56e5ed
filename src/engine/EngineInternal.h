#pragma once
#include <memory>

namespace engine {
class GameObject;
class Component;

// Plumbing between the scene tree and the frame loop; not for game code.
namespace internal {
void QueueDestroy(std::shared_ptr<GameObject> obj);
void QueueDestroy(std::shared_ptr<Component> component);
void DestroyLater(std::weak_ptr<GameObject> obj, float delay);
// Runs OnDisable/OnDestroy and ends the component's routines, schedules and place in its object.
void DestroyComponentNow(Component* component);
void CancelSchedules(Component* owner);
// Destroys an object and its subtree at once (end of frame, reset).
void DestroyObjectNow(GameObject* obj);
}  // namespace internal
}  // namespace engine
