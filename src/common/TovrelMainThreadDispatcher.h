#pragma once
#include <functional>

#include "common/DispatchQueue.h"
#include "common/TovrelSingletonComponent.h"
#include "engine/Routine.h"

namespace tovrel {

// The red-packet side's copy of the main-thread dispatcher: same queue semantics as the
// framework's (see TovrelGames::Thread::MainThreadDispatcher), its own static queue, and the
// red-packet singleton base (no re-creation after shutdown).
class MainThreadDispatcher : public SingletonComponent<MainThreadDispatcher> {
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
    static TovrelGames::Thread::DispatchQueue& Queue();
};

}  // namespace tovrel
