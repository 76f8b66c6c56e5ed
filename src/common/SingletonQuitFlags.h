#pragma once
#include <functional>

namespace tovrel {

// Keeps a reset for the quitting flag of every red-packet-side singleton class, so that a
// restart of the engine in the same process (tests, a driver reset) can create them again.
class SingletonQuitFlags {
public:
    // Records the reset of one class's flag (done once per class by the base).
    static void Register(void (*clear)());
    // Clears every recorded flag.
    static void ClearAll();
};

}  // namespace tovrel
