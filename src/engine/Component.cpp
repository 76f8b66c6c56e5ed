/*
 * Runs the enabled switch with its paired hooks, finds a component's pointer interfaces and passes
 * routine calls to RoutineScheduler with the component as owner. enabledCalled_ keeps OnEnable and
 * OnDisable alternating, and DestroyComponentNow reads it too, to send a last OnDisable.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Pointer.h"
#include "engine/Routine.h"

namespace engine {

const std::string& Component::name() const
{
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

void Component::SetEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (destroyed_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (enabled && !enabledCalled_) {
        // Set before the hook runs, so that an OnEnable which disables its own component still
        // gets the matching OnDisable.
        enabledCalled_ = true;
        GuardedCall(name() + ".OnEnable", [&] { OnEnable(); });
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        GuardedCall(name() + ".OnDisable", [&] { OnDisable(); });
    }
}

const PointerHandlers& Component::pointerHandlers() const
{
    if (!handlersKnown_) {
        auto* self = const_cast<Component*>(this);
        // The interfaces are not bases of Component, so only a dynamic_cast can reach them across
        // the object. A first call from a constructor would keep nulls for the classes not yet
        // built.
        handlers_ = {dynamic_cast<IPointerDownHandler*>(self), dynamic_cast<IPointerUpHandler*>(self),
                     dynamic_cast<IPointerClickHandler*>(self), dynamic_cast<IDragHandler*>(self),
                     dynamic_cast<IScrollHandler*>(self)};
        handlersKnown_ = true;
    }
    return handlers_;
}

bool Component::isActiveAndEnabled() const
{
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

int Component::StartRoutine(Routine routine, const std::string& name)
{
    return RoutineScheduler::Start(this, std::move(routine), name);
}

void Component::StopRoutine(const std::string& name)
{
    RoutineScheduler::Stop(this, name);
}
void Component::StopRoutine(int id)
{
    RoutineScheduler::Stop(id);
}
void Component::StopAllRoutines()
{
    RoutineScheduler::StopAll(this);
}

}  // namespace engine
