#include "common/MainThreadDispatcher.h"

#include <memory>

namespace TovrelGames::Thread {

namespace {
// Runs the action, then waits one frame.
engine::Routine RunAction(std::function<void()> action)
{
    action();
    co_await engine::NextFrame();
}
}  // namespace

DispatchQueue& MainThreadDispatcher::Queue()
{
    // Never destroyed: workers may still enqueue while the process ends.
    static DispatchQueue* queue = new DispatchQueue();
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
    if (IsMainThread()) EnsureCreated();
}

void MainThreadDispatcher::EnsureCreated()
{
    if (!IsInstantiated()) Instance();
}

void MainThreadDispatcher::ClearQueue() { Queue().Clear(); }

size_t MainThreadDispatcher::Pending() { return Queue().Size(); }

void MainThreadDispatcher::Update() { Queue().Drain(); }

}  // namespace TovrelGames::Thread
