#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace TovrelGames::Thread {

// First-in-first-out queue of actions handed to the main thread. Any thread may add; the main
// thread drains it once a frame, holding the lock while the actions run. The lock is
// re-entrant, so an action that adds more work adds it to the same drain.
class DispatchQueue {
public:
    // Appends an action; safe from any thread.
    void Enqueue(std::function<void()> action);
    // Runs every queued action in order, including those added while draining.
    void Drain();
    // Drops every queued action (engine restarts).
    void Clear();
    // Actions waiting.
    size_t Size();

private:
    std::recursive_mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

// Whether the caller runs on the main thread (the thread that started the program).
bool IsMainThread();

}  // namespace TovrelGames::Thread
