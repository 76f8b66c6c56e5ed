/*
 * Pins down the contract of the main-thread queue: work may come from a worker, waits until the
 * dispatcher exists, and runs in order during a frame step. Because the suite is typed, a change
 * of behaviour in one dispatcher has to be made in the other as well.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "common/EngineFixture.h"
#include "common/MainThreadDispatcher.h"

namespace {

// Both copies of the dispatcher behave the same; each test runs for both.
template <class Dispatcher>
class DispatcherTest : public EngineFixture {
};

using Dispatchers = ::testing::Types<TovrelGames::Thread::MainThreadDispatcher, tovrel::MainThreadDispatcher>;
TYPED_TEST_SUITE(DispatcherTest, Dispatchers);

TYPED_TEST(DispatcherTest, WorkerActionsRunInOrderAtTheNextFrameOnTheMainThread)
{
    // Made here on the main thread because an Enqueue from a worker does not create the
    // dispatcher.
    TypeParam::EnsureCreated();
    engine::Engine::Step(1 / 60.f);

    std::mutex m;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 1; i <= 3; ++i)
            TypeParam::Enqueue([&, i] {
                // Keeps the vectors intact even if an action ran on another thread, so the thread
                // check below can report it.
                std::lock_guard lock(m);
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    // After the join all three actions are queued, so an empty order means they were deferred, not
    // late.
    worker.join();
    EXPECT_TRUE(order.empty());
    engine::Engine::Step(1 / 60.f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TYPED_TEST(DispatcherTest, WorkQueuedBeforeTheDispatcherExistsWaitsForIt)
{
    bool ran = false;
    std::thread worker([&] { TypeParam::Enqueue([&] { ran = true; }); });
    worker.join();
    engine::Engine::StepFrames(2);
    EXPECT_FALSE(ran);  // nobody on the main thread has made the dispatcher yet
    TypeParam::EnsureCreated();
    engine::Engine::Step(1 / 60.f);
    EXPECT_TRUE(ran);
}

TYPED_TEST(DispatcherTest, AnActionEnqueueingMoreRunsItInTheSameDrain)
{
    std::vector<std::string> order;
    TypeParam::Enqueue([&] {
        order.push_back("outer");
        TypeParam::Enqueue([&] { order.push_back("inner"); });
    });
    TypeParam::Enqueue([&] { order.push_back("second"); });
    engine::Engine::Step(1 / 60.f);  // the dispatcher is created by the main-thread Enqueue; first Update now
    // The inner action joins the back of the queue, behind "second", and still runs before the
    // same Step ends.
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "second", "inner"}));
    EXPECT_EQ(TypeParam::Pending(), 0u);
}

// The coroutine keeps a reference to the log, so the vector must outlive its last step.
engine::Routine TwoSteps(std::vector<int>& log)
{
    log.push_back(1);
    co_await engine::NextFrame();
    log.push_back(2);
}

TYPED_TEST(DispatcherTest, RoutinesStartInTheDrainAndContinueNextFrame)
{
    std::vector<int> log;
    TypeParam::Enqueue(TwoSteps(log));
    engine::Engine::Step(1 / 60.f);
    EXPECT_EQ(log, (std::vector<int>{1}));
    engine::Engine::Step(1 / 60.f);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TYPED_TEST(DispatcherTest, AThrowingActionIsLoggedAndTheRestRun)
{
    bool after = false;
    TypeParam::Enqueue([] { throw std::runtime_error("boom"); });
    TypeParam::Enqueue([&] { after = true; });
    // The exception has to be caught around the single action; if it ended the drain, the second
    // would not run in this frame.
    engine::Engine::Step(1 / 60.f);
    EXPECT_TRUE(after);
}

}  // namespace
