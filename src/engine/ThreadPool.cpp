#include "engine/ThreadPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {

// Set on the pool's own threads, which must not wait for the pool they belong to.
thread_local bool onWorker = false;

// The workers and their queue. A static instance joins the workers at process exit.
class Pool {
public:
    ~Pool() { Shutdown(); }

    void Queue(std::function<void()> work)
    {
        std::lock_guard lock(mutex_);
        if (workers_.empty()) Start();
        queue_.push_back(std::move(work));
        wake_.notify_one();
    }

    void WaitIdle()
    {
        if (onWorker) {
            Log::Warning("ThreadPool: WaitIdle called from a worker; not waiting");
            return;
        }
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
    }

    void Shutdown()
    {
        if (onWorker) {
            Log::Warning("ThreadPool: Shutdown called from a worker; ignored");
            return;
        }
        // Work queued while stopping may start fresh workers; join until none are left.
        for (;;) {
            std::vector<std::thread> workers;
            {
                std::lock_guard lock(mutex_);
                stopping_ = true;
                workers.swap(workers_);
                wake_.notify_all();
                if (workers.empty()) {
                    stopping_ = false;
                    return;
                }
            }
            for (std::thread& worker : workers) worker.join();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> workers_;
    int busy_ = 0;
    bool stopping_ = false;

    // Called with the lock held.
    void Start()
    {
        unsigned count = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
        for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Run(); });
    }

    void Run()
    {
        onWorker = true;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping drains the queue first: queued work always runs.
            if (queue_.empty()) return;
            std::function<void()> work = std::move(queue_.front());
            queue_.pop_front();
            ++busy_;
            lock.unlock();
            RunGuarded(work);
            work = nullptr;  // captured state is released outside the lock too
            lock.lock();
            --busy_;
            if (queue_.empty() && busy_ == 0) idle_.notify_all();
        }
    }

    static void RunGuarded(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Exception(std::string("ThreadPool: work item threw: ") + e.what());
        } catch (...) {
            Log::Exception("ThreadPool: work item threw an unknown exception");
        }
    }
};

Pool& ThePool()
{
    static Pool pool;
    return pool;
}

}  // namespace

void ThreadPool::QueueUserWorkItem(std::function<void()> work)
{
    if (work) ThePool().Queue(std::move(work));
}

void ThreadPool::WaitIdle()
{
    ThePool().WaitIdle();
}

void ThreadPool::Shutdown()
{
    ThePool().Shutdown();
}

}  // namespace engine
