#pragma once
#include <functional>

namespace engine {

// A fixed pool of worker threads shared by the whole game. Work items run in FIFO order per
// worker; an exception escaping a work item is logged and the worker carries on.
class ThreadPool {
public:
    static void QueueUserWorkItem(std::function<void()> work);
    // Blocks until every queued item has run (tests, shutdown).
    static void WaitIdle();
    // Stops the workers after the queued items have run; the pool restarts on next use.
    static void Shutdown();
};

}  // namespace engine
