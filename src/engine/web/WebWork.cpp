/*
 * Keeps thread-pool work in one shared queue, wakes the page's loop for each item added and runs
 * the items on the page's own thread.
 */
#include "engine/web/WebWork.h"

#include <deque>
#include <functional>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/ThreadPool.h"

namespace engine {

namespace {

std::deque<std::function<void()>>& Queue()
{
    static std::deque<std::function<void()>> queue;
    return queue;
}

}  // namespace

void ThreadPool::QueueUserWorkItem(std::function<void()> work)
{
    if (!work) return;
    Queue().push_back(std::move(work));
    Engine::Wake();  // the page's loop may be asleep
}

void ThreadPool::WaitIdle()
{
    while (!Queue().empty()) web::WebWork::RunQueued();
}

void ThreadPool::Shutdown()
{
    WaitIdle();
}

void web::WebWork::RunQueued()
{
    std::deque<std::function<void()>> now;
    // Taken out before running, so items that queue more work append to an empty deque and not to
    // the one being walked.
    now.swap(Queue());
    for (auto& work : now) GuardedCall("ThreadPool work item", work);
}

}  // namespace engine
