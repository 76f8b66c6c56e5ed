/*
 * Exercises the logging facility through a subscriber that lives as long as each test. The fixture
 * subscribes in SetUp and appends what it receives to a vector; a test logs lines, then compares
 * that vector, or the facility's own recent history, with what it logged. The two records can
 * differ: a line logged from inside a subscriber reaches the history but not the subscribers. The
 * log is shared by the whole process, so the subscriptions are removed and the echo is switched
 * back on when a test ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Log.h"

using engine::Log;
using engine::LogType;

namespace {

struct Line {
    std::string condition;
    std::string stackTrace;
    LogType type;
};

// Subscribes for the test's duration and records every line delivered, quietly.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        // Captures this and may run on several threads at once, hence the lock; TearDown must
        // remove it before lines_ and mutex_ are destroyed.
        id_ = Log::Subscribe([this](const std::string& c, const std::string& s, LogType t) {
            std::lock_guard lock(mutex_);
            lines_.push_back({c, s, t});
        });
    }
    void TearDown() override
    {
        Log::Unsubscribe(id_);
        Log::SetEcho(true);
    }
    std::vector<Line> Lines()
    {
        // The copy is made under the lock, so a test can walk the result while other threads still
        // log.
        std::lock_guard lock(mutex_);
        return lines_;
    }

    int id_ = 0;
    std::mutex mutex_;
    std::vector<Line> lines_;
};

TEST_F(LogTest, SubscribersGetEachLineWithTypeAndTrace)
{
    Log::Info("info line");
    Log::Warning("warning line");
    Log::Error("error line");
    Log::Exception("exception line");

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    const std::pair<std::string, LogType> expected[] = {
        {"info line", LogType::Log},
        {"warning line", LogType::Warning},
        {"error line", LogType::Error},
        {"exception line", LogType::Exception},
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].condition, expected[i].first);
        EXPECT_EQ(lines[i].type, expected[i].second);
        // Only errors and exceptions carry a trace.
        EXPECT_EQ(lines[i].stackTrace.empty(), i < 2);
    }
    EXPECT_EQ(Log::Recent(4), (std::vector<std::string>{"[Log] info line", "[Warning] warning line",
                                                        "[Error] error line", "[Exception] exception line"}));
}

TEST_F(LogTest, RecentKeepsTheLastThousandLinesOldestFirst)
{
    // 1200 lines overfill a history of 1000: numbers 0 to 199 drop out and 200 is the oldest left.
    // Asking for 5000 answers just what is held.
    for (int i = 0; i < 1200; ++i) Log::Info("line " + std::to_string(i));
    auto recent = Log::Recent(5000);
    ASSERT_EQ(recent.size(), 1000u);
    EXPECT_EQ(recent.front(), "[Log] line 200");
    EXPECT_EQ(recent.back(), "[Log] line 1199");
    EXPECT_EQ(Log::Recent(2), (std::vector<std::string>{"[Log] line 1198", "[Log] line 1199"}));
    EXPECT_TRUE(Log::Recent(0).empty());
}

TEST_F(LogTest, SubscriberLoggingFromItsCallbackDoesNotRecurse)
{
    std::atomic<int> calls{0};
    // Logs from within delivery. If that warning were dispatched too, this callback would call
    // itself again and calls would pass 1.
    int inner = Log::Subscribe([&](const std::string& c, const std::string&, LogType) {
        ++calls;
        Log::Warning("seen: " + c);
    });
    Log::Error("outer");
    Log::Unsubscribe(inner);

    EXPECT_EQ(calls.load(), 1);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);  // the line logged inside a subscriber is not re-dispatched
    EXPECT_EQ(lines[0].condition, "outer");
    EXPECT_EQ(Log::Recent(1), std::vector<std::string>{"[Warning] seen: outer"});
}

TEST_F(LogTest, UnsubscribedAndThrowingSubscribersDoNotDisturbOthers)
{
    int throwing = Log::Subscribe([](const std::string&, const std::string&, LogType) { throw 1; });
    Log::Info("first");
    Log::Unsubscribe(throwing);
    Log::Unsubscribe(id_);
    Log::Info("second");
    // TearDown unsubscribes id_, so it gets a live subscription again after the old one was
    // removed above.
    id_ = Log::Subscribe([](const std::string&, const std::string&, LogType) {});

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].condition, "first");
}

TEST_F(LogTest, ConcurrentLoggingDeliversEveryLine)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) Log::Info("thread " + std::to_string(t));
        });
    for (auto& thread : threads) thread.join();
    // 4 threads of 200 lines each make 800; a lost or doubled delivery changes the sum.
    EXPECT_EQ(Lines().size(), 800u);
}

}  // namespace
