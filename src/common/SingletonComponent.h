#pragma once
#include <memory>

#include <string>
#include "common/SingletonSlot.h"

#include "common/TypeName.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace TovrelGames::Singleton {

// Base of the framework's long-lived services: one component of class T, created on first use
// and kept across scene loads. Derived classes put their set-up in AwakeValidly, which runs only
// for the component that holds the slot; a second component of T removes itself.
// Instance() is for the main thread.
template <class T>
class SingletonComponent : public engine::Component {
public:
    // The component holding the slot; finds one in the loaded scenes or creates one when empty.
    static T* Instance();
    // Whether the slot holds a live component.
    static bool IsInstantiated() { return Current() != nullptr; }

    // Takes the slot when it is free (then AwakeValidly runs), or removes a second copy.
    void Awake() final;
    // Set-up of the component that holds the slot; empty by default.
    virtual void AwakeValidly() {}

protected:
    // Keeps this component's object alive across scene loads.
    void DontDestroyOnLoad() { engine::SceneSystem::MarkDontDestroyOnLoad(gameObject()); }

private:
    static T* Current() { return slot_.Get(); }
    static T* FindExisting();
    static inline SingletonSlot<T> slot_;
};

template <class T>
T* SingletonComponent<T>::FindExisting()
{
    T* found = nullptr;
    engine::Engine::ForEachComponent([&](engine::Component& c) {
        if (found || c.IsDestroyed()) return;
        if (auto* t = dynamic_cast<T*>(&c)) found = t;
    });
    return found;
}

template <class T>
T* SingletonComponent<T>::Instance()
{
    if (T* held = Current()) return held;
    if (T* existing = FindExisting()) {
        slot_.Set(existing);
        return existing;
    }
    const std::string name = Utils::TypeName::Short(typeid(T));
    engine::Log::Info("Create singleton object: " + name);
    engine::GameObject* obj = engine::GameObject::Create(name);
    engine::SceneSystem::MarkDontDestroyOnLoad(obj);
    T* created = obj->AddComponent<T>();  // its Awake takes the slot
    if (!Current() && created && !created->IsDestroyed()) slot_.Set(created);
    if (T* held = Current()) return held;
    engine::Log::Warning("Can't find singleton object: " + name);
    engine::Log::Error("Can't create singleton object: " + name);
    return nullptr;
}

template <class T>
void SingletonComponent<T>::Awake()
{
    T* self = dynamic_cast<T*>(this);
    T* held = Current();
    if (!held && self) {
        slot_.Set(this);
        DontDestroyOnLoad();
        AwakeValidly();
    } else if (held == self) {
        AwakeValidly();
    } else {
        engine::GameObject::Destroy(this);
    }
}

}  // namespace TovrelGames::Singleton
