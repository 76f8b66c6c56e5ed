#include "common/DispatchQueue.h"

#include <thread>

#include "engine/Engine.h"
#include "engine/Event.h"

namespace TovrelGames::Thread {

namespace {
// Captured while the program starts, before any other thread exists.
const std::thread::id mainThreadId = std::this_thread::get_id();
}  // namespace

bool IsMainThread()
{
    return std::this_thread::get_id() == mainThreadId;
}

void DispatchQueue::Enqueue(std::function<void()> action)
{
    if (!action) return;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(action));
    }
    engine::Engine::Wake();  // a sleeping frame loop runs the next frame for it
}

void DispatchQueue::Drain()
{
    std::lock_guard lock(mutex_);
    while (!queue_.empty()) {
        // The action leaves the queue before it runs, so it may itself enqueue or clear without
        // disturbing this loop.
        auto action = std::move(queue_.front());
        queue_.pop_front();
        engine::GuardedCall("MainThreadDispatcher", action);
    }
}

void DispatchQueue::Clear()
{
    std::lock_guard lock(mutex_);
    queue_.clear();
}

size_t DispatchQueue::Size()
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace TovrelGames::Thread
