#include "common/TovrelMainThreadDispatcher.h"

#include <memory>

namespace tovrel {

namespace {
// Runs the action, then waits one frame.
engine::Routine RunAction(std::function<void()> action)
{
    action();
    co_await engine::NextFrame();
}
}  // namespace

TovrelGames::Thread::DispatchQueue& MainThreadDispatcher::Queue()
{
    // Never destroyed: workers may still enqueue while the process ends.
    static auto* queue = new TovrelGames::Thread::DispatchQueue();
    return *queue;
}

void MainThreadDispatcher::Enqueue(std::function<void()> action)
{
    if (!action) return;
    Enqueue(RunAction(std::move(action)));
}

void MainThreadDispatcher::Enqueue(engine::Routine routine)
{
    if (!routine.Valid()) return;
    auto held = std::make_shared<engine::Routine>(std::move(routine));
    Queue().Enqueue([held] {
        if (MainThreadDispatcher* dispatcher = Instance()) dispatcher->StartRoutine(std::move(*held), "");
    });
    if (TovrelGames::Thread::IsMainThread()) EnsureCreated();
}

void MainThreadDispatcher::EnsureCreated() { Instance(); }

void MainThreadDispatcher::ClearQueue() { Queue().Clear(); }

size_t MainThreadDispatcher::Pending() { return Queue().Size(); }

void MainThreadDispatcher::Update() { Queue().Drain(); }

}  // namespace tovrel
