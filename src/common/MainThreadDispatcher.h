#pragma once
#include <functional>

#include "common/DispatchQueue.h"
#include "common/SingletonComponent.h"
#include "common/TovrelMainThreadDispatcher.h"
#include "engine/Routine.h"

namespace TovrelGames::Thread {

// Hands work from other threads (platform callbacks, network completions) to the main thread.
// The queue is static; the dispatcher component drains it every frame in its Update. Enqueue is
// safe from any thread at any time: work queued before the component exists waits for it, and
// a main-thread Enqueue (or EnsureCreated) creates it.
class MainThreadDispatcher : public Singleton::SingletonComponent<MainThreadDispatcher> {
public:
    // Queues `action` to run at the next drain, as the first step of a routine that then waits a frame.
    static void Enqueue(std::function<void()> action);
    // Queues the start of `routine` on the dispatcher component.
    static void Enqueue(engine::Routine routine);
    // Creates the dispatcher component if it is missing (main thread only).
    static void EnsureCreated();
    // Drops queued work (engine restarts in tests).
    static void ClearQueue();
    // Actions waiting for the next drain.
    static size_t Pending();

    // Drains the queue.
    void Update() override;

private:
    static DispatchQueue& Queue();
};

}  // namespace TovrelGames::Thread
