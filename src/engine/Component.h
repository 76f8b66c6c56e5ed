#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/Math.h"

namespace engine {

class Component;
namespace internal {
void DestroyComponentNow(Component* component);
}

class GameObject;
class Routine;
struct CloneMap;
class IPointerDownHandler;
class IPointerUpHandler;
class IPointerClickHandler;
class IDragHandler;
class IScrollHandler;

// The pointer-event interfaces a component implements (null where it does not).
struct PointerHandlers {
    IPointerDownHandler* down = nullptr;
    IPointerUpHandler* up = nullptr;
    IPointerClickHandler* click = nullptr;
    IDragHandler* drag = nullptr;
    IScrollHandler* scroll = nullptr;
};

// Base of every behaviour attached to a GameObject. The engine calls the hooks in a fixed order:
// Awake when added, OnEnable each time it becomes active and enabled, Start once before its first
// Update, Update and LateUpdate every frame while active, OnDisable, and OnDestroy last.
class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;

    GameObject* gameObject() const { return gameObject_; }
    // The object's name, for logs.
    const std::string& name() const;

    // Whether this component runs (Update, routines); OnEnable/OnDisable follow changes.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // State for the driver's `inspect`, as a JSON object text; empty: nothing beyond the type.
    virtual std::string DescribeJson() const { return ""; }

    // A copy of this component for Instantiate, or nullptr when it cannot be copied.
    virtual std::shared_ptr<Component> Clone() const { return nullptr; }
    // After Instantiate: repoint references into the copied tree (see CloneMap).
    virtual void RemapReferences(const CloneMap& /*map*/) {}

    // Frame-spanning routines owned by this component. They end when the component is destroyed
    // or its object deactivated. An empty name starts an unnamed routine.
    int StartRoutine(Routine routine, const std::string& name = "");
    void StopRoutine(const std::string& name);
    void StopRoutine(int id);
    void StopAllRoutines();

    // Schedules `fn` once after `delay` seconds (scaled time), or repeatedly every `rate` seconds.
    void Invoke(std::function<void()> fn, float delay);
    void InvokeRepeating(std::function<void()> fn, float delay, float rate);
    void CancelInvoke();
    bool IsInvoking() const;

    // The pointer-event interfaces of this component, cast once on the first call: a component's
    // type never changes, so a tap finds its handlers without a cast.
    const PointerHandlers& pointerHandlers() const;

    // Convenience lookups on the owning object.
    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;
    Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}

private:
    friend class GameObject;
    friend void internal::DestroyComponentNow(Component*);
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    mutable bool handlersKnown_ = false;
    mutable PointerHandlers handlers_;
};

// Gives a component a copy-constructor based Clone.
template <class T, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::shared_ptr<Component> Clone() const override { return std::make_shared<T>(static_cast<const T&>(*this)); }
};

}  // namespace engine
