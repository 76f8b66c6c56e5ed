#pragma once
#include <atomic>
#include <memory>

#include <mutex>
#include <string>
#include "common/SingletonSlot.h"

#include "common/SingletonQuitFlags.h"
#include "common/TypeName.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace tovrel {

// Base of the red-packet side's long-lived services: one component of class T, created on first
// use under a lock. Once a T component has been destroyed (shutdown), Instance answers none
// instead of building a new one; creating a T component again clears that.
// Derived classes that override OnDestroy call this base's OnDestroy.
template <class T>
class SingletonComponent : public engine::Component {
public:
    // The single T component, or nullptr while the class is marked as quitting.
    static T* Instance();

    // Marks T as quitting so that nothing recreates it during shutdown.
    void OnDestroy() override { applicationIsQuitting_ = true; }

protected:
    SingletonComponent()
    {
        SingletonQuitFlags::Register(&ClearQuitting);
        applicationIsQuitting_ = false;
    }
    SingletonComponent(const SingletonComponent& other) : engine::Component(other) { applicationIsQuitting_ = false; }

private:
    static void ClearQuitting() { applicationIsQuitting_ = false; }
    static T* Current() { return slot_.Get(); }

    static inline std::recursive_mutex lock_;
    static inline std::atomic<bool> applicationIsQuitting_{false};
    static inline TovrelGames::Singleton::SingletonSlot<T> slot_;
};

template <class T>
T* SingletonComponent<T>::Instance()
{
    const std::string type = TovrelGames::Utils::TypeName::Full(typeid(T));
    if (applicationIsQuitting_) {
        engine::Log::Warning("[Singleton] Instance '" + type +
                             "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard lock(lock_);
    if (T* held = Current()) return held;

    T* first = nullptr;
    int count = 0;
    engine::Engine::ForEachComponent([&](engine::Component& c) {
        if (c.IsDestroyed()) return;
        if (auto* t = dynamic_cast<T*>(&c)) {
            if (!first) first = t;
            ++count;
        }
    });
    if (first) slot_.Set(first);
    if (count > 1) {
        engine::Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
            "Reopening the scene might fix it.");
        return first;
    }
    if (!first) {
        engine::GameObject* obj = engine::GameObject::Create("(singleton) " + type);
        T* created = obj->AddComponent<T>();
        slot_.Set(created);
        engine::SceneSystem::MarkDontDestroyOnLoad(obj);
    }
    return Current();
}

}  // namespace tovrel
