#pragma once
#include <memory>

#include "engine/Component.h"

namespace TovrelGames::Singleton {

// The one-instance slot of a singleton class T. A destroyed holder reads as an empty slot, as a
// destroyed scene object compares to none.
template <class T>
class SingletonSlot {
public:
    // The held component, or null when empty or destroyed.
    T* Get() const
    {
        auto held = slot_.lock();
        if (!held || held->IsDestroyed()) return nullptr;
        return dynamic_cast<T*>(held.get());
    }
    void Set(engine::Component* holder)
    {
        slot_ = holder ? holder->weak_from_this() : std::weak_ptr<engine::Component>();
    }

private:
    std::weak_ptr<engine::Component> slot_;
};

}  // namespace TovrelGames::Singleton
