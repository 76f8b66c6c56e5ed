#pragma once
#include <functional>
#include <string>

#include "engine/GameObject.h"

// The types that can be looked up by name at run time (what a code module would list): each
// registers its full name ("TR::Rob::RobPanel") and how to add it to an object.
class TypeRegistry {
public:
    using Factory = std::function<engine::Component*(engine::GameObject*)>;
    struct Entry {
        std::string fullName;
        std::string shortName;  // the name after the last "::" or "."
        Factory addTo;
    };

    // Adds a type, or replaces the factory of one already registered under `fullName`.
    static void Register(const std::string& fullName, Factory addTo);
    // Registers component class T under `fullName`.
    template <class T>
    static void Register(const std::string& fullName)
    {
        Register(fullName,
                 [](engine::GameObject* obj) -> engine::Component* { return obj ? obj->AddComponent<T>() : nullptr; });
    }
    // The first type with full name `name`; else the first whose short name is `name`; else null.
    static const Entry* Find(const std::string& name);
    // Forgets every type (tests).
    static void Clear();
};
