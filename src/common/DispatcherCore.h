#pragma once
#include <functional>
#include <memory>

#include "common/DispatchQueue.h"
#include "engine/Routine.h"

namespace TovrelGames::Thread {

// Runs `action`, then waits one frame: the routine a queued plain action becomes.
engine::Routine RunActionThenWaitFrame(std::function<void()> action);

// What both main-thread dispatcher copies share: a static queue per dispatcher class, filled
// from any thread and drained by the dispatcher component every frame. `Self` supplies
// Instance() and EnsureCreated() through its singleton base `Base`.
template <class Self, class Base>
class DispatcherCore : public Base {
public:
    // Queues `action` to run at the next drain, as the first step of a routine that then waits a frame.
    static void Enqueue(std::function<void()> action)
    {
        if (!action) return;
        Enqueue(RunActionThenWaitFrame(std::move(action)));
    }
    // Queues the start of `routine` on the dispatcher component; a main-thread call creates it.
    static void Enqueue(engine::Routine routine)
    {
        if (!routine.Valid()) return;
        auto held = std::make_shared<engine::Routine>(std::move(routine));
        Queue().Enqueue([held] {
            if (Self* dispatcher = Self::Instance()) dispatcher->StartRoutine(std::move(*held), "");
        });
        if (IsMainThread()) Self::EnsureCreated();
    }
    // Drops queued work (engine restarts in tests).
    static void ClearQueue() { Queue().Clear(); }
    // Actions waiting for the next drain.
    static size_t Pending() { return Queue().Size(); }

    // Drains the queue.
    void Update() override { Queue().Drain(); }

private:
    static DispatchQueue& Queue()
    {
        // Never destroyed: workers may still enqueue while the process ends.
        static DispatchQueue* queue = new DispatchQueue();
        return *queue;
    }
};

}  // namespace TovrelGames::Thread
