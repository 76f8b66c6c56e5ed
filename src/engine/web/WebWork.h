#pragma once

namespace engine::web {

// The browser build's stand-in for the thread pool's workers: the page has one thread, so work
// queued with ThreadPool::QueueUserWorkItem runs on it, in order, at the start of the next
// animation frame (never inside the call that queued it).
class WebWork {
public:
    // Runs the work queued so far; work those items queue waits for the next call.
    static void RunQueued();
};

}  // namespace engine::web
