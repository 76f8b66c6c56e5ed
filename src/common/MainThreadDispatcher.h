#pragma once
#include "common/DispatcherCore.h"
#include "common/SingletonComponent.h"
#include "common/TovrelMainThreadDispatcher.h"

namespace TovrelGames::Thread {

// Hands work from other threads (platform callbacks, network completions) to the main thread.
// The queue is static; the dispatcher component drains it every frame in its Update. Enqueue is
// safe from any thread at any time: work queued before the component exists waits for it, and
// a main-thread Enqueue (or EnsureCreated) creates it.
class MainThreadDispatcher
    : public DispatcherCore<MainThreadDispatcher, Singleton::SingletonComponent<MainThreadDispatcher>> {
public:
    // Creates the dispatcher component if it is missing (main thread only).
    static void EnsureCreated();
};

}  // namespace TovrelGames::Thread
