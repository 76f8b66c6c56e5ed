// A server killed outright (kill -9) in the middle of a stream of reports: every report it answered
// 200 is in the file afterwards.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/ReportDb.h"
#include "server/ReportFrames.h"
#include "support/ServerProcess.h"

namespace {

using namespace mahjong::testing;

// Eight client threads stream event reports to a real server process, and each keeps its own list
// of the payloads that were answered 200. After 2000 replies of whatever status, the main thread
// kills the process; a missing reply is what ends each client loop, so the joins depend on that
// kill. Only after the joins are the lists read, which is why they need no lock. Each payload
// carries its thread and counter, such as "3-17", so no other report can stand in for a lost one.
// The check runs one way: a stored report whose reply never arrived is accepted. The final total
// stops the test passing on empty lists.
TEST(ReportDurability, NoAcknowledgedReportIsLostWhenTheServerIsKilled)
{
    const std::string dbPath =
        (std::filesystem::path(::testing::TempDir()) / ("mahjong-kill-" + std::to_string(getpid()) + ".db")).string();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dbPath + suffix);
    ServerProcess server;
    ASSERT_TRUE(server.Start(dbPath)) << server.Error();

    constexpr int kThreads = 8;
    std::vector<std::vector<std::string>> acknowledged(kThreads);
    std::atomic<int> sent{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", server.Port());
            client.set_keep_alive(true);
            client.set_read_timeout(5, 0);
            for (int n = 0;; ++n) {
                const std::string payload =
                    "{\"event\":\"level_start\",\"id\":\"" + std::to_string(t) + "-" + std::to_string(n) + "\"}";
                const auto reply = client.Post("/event", ShortFrame(payload), "application/octet-stream");
                if (!reply) return;  // the server is gone
                if (reply->status == 200) acknowledged[t].push_back(payload);
                ++sent;
            }
        });
    }
    // Well into the stream, with requests in flight on every connection.
    while (sent.load() < 2000) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(kill(server.Pid(), SIGKILL), 0);
    for (auto& thread : threads) thread.join();
    server.Stop();

    std::set<std::string> stored;
    for (const auto& row : ReadReports(dbPath, "event_reports")) stored.insert(row.body);
    size_t total = 0;
    for (const auto& list : acknowledged) {
        total += list.size();
        for (const auto& payload : list) EXPECT_TRUE(stored.count(payload)) << payload << " was answered 200";
    }
    EXPECT_GE(total, 2000u);
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dbPath + suffix);
}

}  // namespace
