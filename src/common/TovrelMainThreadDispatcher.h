#pragma once
#include "common/DispatcherCore.h"
#include "common/TovrelSingletonComponent.h"

namespace tovrel {

// The red-packet side's copy of the main-thread dispatcher: same queue semantics as the
// framework's (see TovrelGames::Thread::MainThreadDispatcher), its own static queue, and the
// red-packet singleton base (no re-creation after shutdown).
class MainThreadDispatcher
    : public TovrelGames::Thread::DispatcherCore<MainThreadDispatcher, SingletonComponent<MainThreadDispatcher>> {
public:
    // Creates the dispatcher component if it is missing (main thread only).
    static void EnsureCreated();
};

}  // namespace tovrel
