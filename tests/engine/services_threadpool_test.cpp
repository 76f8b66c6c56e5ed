/*
 * Queues small work items on the shared thread pool and checks, after waiting for it, that each
 * one ran. A throwing item must end up in the log as an exception without taking its worker along,
 * and a pool that was shut down must start again when new work comes. Items capture locals by
 * reference, so each test waits before those locals go away.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/Log.h"
#include "engine/ThreadPool.h"

using engine::Log;
using engine::LogType;
using engine::ThreadPool;

namespace {

TEST(ThreadPoolTest, RunsEveryItemAndSurvivesThrowingOnes)
{
    Log::SetEcho(false);
    std::mutex mutex;
    std::vector<std::string> exceptions;
    int id = Log::Subscribe([&](const std::string& c, const std::string&, LogType t) {
        std::lock_guard lock(mutex);
        if (t == LogType::Exception) exceptions.push_back(c);
    });

    std::atomic<int> ran{0};
    for (int i = 0; i < 100; ++i)
        ThreadPool::QueueUserWorkItem([&ran, i] {
            // Items 0, 25, 50 and 75 throw, which leaves 96 of 100 to count and 4 exceptions to be
            // logged.
            if (i % 25 == 0) throw std::runtime_error("item " + std::to_string(i));
            ++ran;
        });
    ThreadPool::WaitIdle();
    EXPECT_EQ(ran.load(), 96);
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(exceptions.size(), 4u);
        EXPECT_NE(exceptions[0].find("item "), std::string::npos);
    }
    // The callback refers to the local mutex and vector, so it is removed before they go out of
    // scope.
    Log::Unsubscribe(id);
    Log::SetEcho(true);
}

TEST(ThreadPoolTest, ShutdownRunsQueuedWorkAndThePoolRestarts)
{
    std::atomic<int> ran{0};
    for (int i = 0; i < 20; ++i) ThreadPool::QueueUserWorkItem([&ran] { ++ran; });
    // Shutdown must drain the queue before it returns; dropping queued items would leave ran below
    // 20.
    ThreadPool::Shutdown();
    EXPECT_EQ(ran.load(), 20);

    ThreadPool::QueueUserWorkItem([&ran] { ++ran; });
    ThreadPool::WaitIdle();
    EXPECT_EQ(ran.load(), 21);
}

}  // namespace
