// The reference server under red-packet and rob traffic: the real server binary on loopback, many
// simulated players (tests/server/RedTraffic.h) asking for packets, opening them, logging in,
// withdrawing and robbing each other, on SQLite (one node) and on PostgreSQL with one node and with
// three nodes on one database, each connection sending its requests to the nodes in turn as a
// round-robin balancer does. The server's clock is moved on quickly the whole time, so intervals pass
// and daily caps are reached and lifted as in real play. Reports requests per second and the latency
// percentiles, and fails when the ledger no longer adds up to the balances afterwards.
//
// The PostgreSQL cluster is the benchmark's own (PostgresCluster: fsync off, as for the tests), so the
// figures leave out the disk flushes a durable database adds to every commit.
//
// On one host the nodes, the database and the load generator share the cores, so a second and third
// node add little when the host is already busy. The rows with cores per node set measure what a
// deployment with a machine per node has: each node is held to its own cores (CoreLayout), the
// database and the load generator to others, the same for one node and for three.
#include <signal.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "server/CoreLayout.h"
#include "server/ProcessCpu.h"
#include "server/RedClient.h"
#include "server/RedLedger.h"
#include "server/RedTraffic.h"
#include "server/ServerNodes.h"

namespace {

using namespace mahjong::testing;
using Clock = std::chrono::steady_clock;

struct WorkerResult {
    std::vector<double> latenciesMs;
    int64_t failures = 0;
    TrafficResult traffic;
};

// What a row drives: the bare HTTP round trip (GET /health) or the players' traffic on a store.
enum Load { kHealthOnly = 0, kSqlite = 1, kPostgres = 2 };

void BM_RedServerMixedTraffic(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    const int players = static_cast<int>(state.range(1));
    const auto duration = std::chrono::milliseconds(state.range(2));
    const Load load = static_cast<Load>(state.range(3));
    const int nodeCount = static_cast<int>(state.range(4));
    const int coresPerNode = static_cast<int>(state.range(5));
    // Three node slots whether one node runs or three, and three cores for the load generator.
    const CoreLayout layout(coresPerNode, 3, 3);
    if (coresPerNode > 0 && !layout.Fits()) {
        state.SkipWithError(layout.Describe().c_str());
        return;
    }
    if (coresPerNode > 0) state.SetLabel(layout.Describe());
    for (auto _ : state) {
        state.PauseTiming();
        ServerNodes nodes;
        if (!nodes.Start(load == kPostgres ? ServerNodes::kPostgres : ServerNodes::kSqlite, nodeCount,
                         {"--clock", "2026-12-23T02:00:00"}, "bench")) {
            state.SkipWithError(("server did not start: " + nodes.Error()).c_str());
            return;
        }
        const std::vector<int> ports = nodes.Ports();
        if (coresPerNode > 0) {
            bool pinned = CoreLayout::PinProcess(PostgresCluster::Shared().ServerPid(), layout.Database());
            for (size_t n = 0; n < nodes.Size(); ++n)
                pinned = CoreLayout::PinProcess(nodes.Node(n).Pid(), layout.Node(n)) && pinned;
            // The clock mover and the workers below start on the load generator's cores.
            pinned = CoreLayout::PinThisThread(layout.Load()) && pinned;
            if (!pinned) state.SkipWithError("cannot hold the processes to their cores");
        }
        // Fifty seconds of server time every 10 ms, 5,000 times fast: a player's interval passes between
        // two of its steps. (Moved in bigger steps than the sustained run's, so that the clock requests,
        // one per node and step, stay a small part of what each node answers.)
        MovingClock clock(ports, 50, std::chrono::milliseconds(10));
        std::vector<WorkerResult> results(threads);
        std::vector<std::thread> workers;
        // Processor time of the nodes, the database and this program (the load), to tell each one's cost
        // of a request apart.
        const auto cpu = [&] {
            std::array<double, 3> seconds{0, 0, ProcessCpu::Seconds(getpid())};
            for (size_t n = 0; n < nodes.Size(); ++n) seconds[0] += ProcessCpu::Seconds(nodes.Node(n).Pid());
            if (load == kPostgres) seconds[1] = ProcessCpu::Seconds(PostgresCluster::Shared().ServerPid(), true);
            return seconds;
        };
        const std::array<double, 3> cpuBefore = cpu();
        state.ResumeTiming();
        const auto started = Clock::now();
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                std::vector<std::unique_ptr<RedClient>> clients;
                for (int port : ports) clients.push_back(std::make_unique<RedClient>(port));
                size_t next = static_cast<size_t>(t);
                WorkerResult& result = results[t];
                const Timed timed = [&](const RedCall& call) {
                    RedClient& client = *clients[next++ % clients.size()];
                    const auto before = Clock::now();
                    nlohmann::json reply = call(client);
                    result.latenciesMs.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                    if (!reply.is_object()) ++result.failures;
                    return reply;
                };
                // Each worker plays its own slice of the players in turn.
                std::vector<TrafficPlayer> slice(players / threads);
                for (size_t slot = 0; slot < slice.size(); ++slot)
                    slice[slot].udid = "bench-" + std::to_string(t) + "-" + std::to_string(slot);
                for (size_t i = 0; Clock::now() - started < duration; ++i) {
                    if (load == kHealthOnly)
                        timed([](RedClient& client) {
                            const auto reply = client.Http().Get("/health");
                            return reply && reply->status == 200 ? nlohmann::json::object() : nlohmann::json();
                        });
                    else
                        PlayerStep(slice[i % slice.size()], result.traffic, timed);
                }
            });
        }
        for (auto& worker : workers) worker.join();
        const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        state.PauseTiming();
        const std::array<double, 3> cpuAfter = cpu();
        clock.Stop();
        if (coresPerNode > 0) {
            CoreLayout::PinThisThread(layout.All());
            CoreLayout::PinProcess(PostgresCluster::Shared().ServerPid(), layout.All());
        }

        std::vector<double> all;
        WorkerResult total;
        for (const auto& r : results) {
            all.insert(all.end(), r.latenciesMs.begin(), r.latenciesMs.end());
            total.failures += r.failures;
            total.traffic.opened += r.traffic.opened;
            total.traffic.robs += r.traffic.robs;
        }
        std::sort(all.begin(), all.end());
        const auto percentile = [&](double p) {
            return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<size_t>(p * all.size()))];
        };
        state.counters["nodes"] = nodeCount;
        state.counters["cores_per_node"] = coresPerNode;
        state.counters["requests"] = static_cast<double>(all.size());
        state.counters["req_per_s"] = static_cast<double>(all.size()) / elapsed;
        state.counters["p50_ms"] = percentile(0.50);
        state.counters["p99_ms"] = percentile(0.99);
        state.counters["max_ms"] = all.empty() ? 0.0 : all.back();
        // Microseconds of processor time per request: in the nodes, in the database, in the load generator.
        for (const auto& [at, name] : {std::pair{0, "node_us"}, std::pair{1, "db_us"}, std::pair{2, "load_us"}})
            if (!all.empty())
                state.counters[name] = (cpuAfter[at] - cpuBefore[at]) * 1e6 / static_cast<double>(all.size());
        state.counters["opened"] = static_cast<double>(total.traffic.opened);
        state.counters["robs"] = static_cast<double>(total.traffic.robs);
        state.counters["failures"] = static_cast<double>(total.failures);

        nodes.Stop();
        if (load == kPostgres) {
            // Changes that lost a race and were run again (each run again is one rolled-back transaction).
            mahjong::server::PostgresDatabase db(nodes.Where(), 1);
            const auto row = db.Query(
                "SELECT xact_commit, xact_rollback FROM pg_stat_database WHERE datname = current_database()", {});
            if (!row.empty()) {
                state.counters["commits"] = static_cast<double>(mahjong::server::Database::Int(row[0], 0));
                state.counters["rollbacks"] = static_cast<double>(mahjong::server::Database::Int(row[0], 1));
            }
        }
        const RedAudit audit = AuditRed(nodes.Where());
        state.counters["players"] = static_cast<double>(audit.players);
        state.counters["paid_yuan"] = static_cast<double>(audit.paidFen) / 100.0;
        state.counters["withdrawn_yuan"] = static_cast<double>(audit.withdrawnFen) / 100.0;
        state.counters["robbed_yuan"] = static_cast<double>(audit.robbedFen) / 100.0;
        if (total.failures != 0) state.SkipWithError("some requests failed");
        if (!audit.AddsUp()) state.SkipWithError("the ledger does not add up to the balances");
        state.ResumeTiming();
    }
}
// Arguments: client connections, simulated players, milliseconds of traffic, load (0 health only, 1
// SQLite, 2 PostgreSQL), server nodes, cores per node (0: every process on every core).
BENCHMARK(BM_RedServerMixedTraffic)
    ->Args({8, 2000, 2000, kHealthOnly, 1, 0})
    ->Args({1, 100, 2000, kSqlite, 1, 0})
    ->Args({8, 400, 2000, kSqlite, 1, 0})
    ->Args({16, 1000, 3000, kSqlite, 1, 0})
    ->Args({32, 1000, 3000, kSqlite, 1, 0})
    // One store beside the other, with ten players a connection so that every player reaches the
    // rob triggers and withdrawals within the run.
    ->Args({32, 320, 3000, kSqlite, 1, 0})
    ->Args({32, 320, 3000, kPostgres, 1, 0})
    ->Args({32, 320, 3000, kPostgres, 3, 0})
    ->Args({96, 960, 3000, kPostgres, 1, 0})
    ->Args({96, 960, 3000, kPostgres, 3, 0})
    // A node to a core, as on machines of their own: one node, then three (64 connections is where
    // three nodes stay near 10 ms at p99).
    ->Args({32, 320, 3000, kPostgres, 1, 1})
    ->Args({32, 320, 3000, kPostgres, 3, 1})
    ->Args({64, 640, 3000, kPostgres, 1, 1})
    ->Args({64, 640, 3000, kPostgres, 3, 1})
    ->Args({96, 960, 3000, kPostgres, 1, 1})
    ->Args({96, 960, 3000, kPostgres, 3, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Sustained traffic, measured by hand (tools/measure/server_sustained.sh): 50 connections of mixed
// money traffic on SQLite for MAHJONG_SUSTAINED_SECONDS (default 600), printing per minute the
// requests per second, p50/p99 and the largest journal (WAL) size seen; then the server is killed
// with SIGKILL and started again on the same file, and the time to its first answer is printed (lines
// are flushed as they are printed). Only
// registered when MAHJONG_SUSTAINED_SECONDS is set, so that `./dev bench` stays short.
void BM_RedServerSustained(benchmark::State& state)
{
    const char* setting = std::getenv("MAHJONG_SUSTAINED_SECONDS");
    const int seconds = setting ? std::max(1, std::atoi(setting)) : 600;
    const int period = std::min(60, seconds);
    const int periods = (seconds + period - 1) / period;
    constexpr int kThreads = 50, kPlayers = 5000;
    for (auto _ : state) {
        ServerProcess server;
        if (!server.StartFresh({"--clock", "2026-12-23T02:00:00"})) {
            state.SkipWithError(("server did not start: " + server.Error()).c_str());
            return;
        }
        MovingClock clock(server.Port(), 10, std::chrono::milliseconds(2));
        // Per thread and period: the latencies; per period: the largest journal seen.
        std::vector<std::vector<std::vector<double>>> latencies(kThreads, std::vector<std::vector<double>>(periods));
        std::vector<int64_t> failures(kThreads, 0);
        std::vector<std::atomic<int64_t>> journal(static_cast<size_t>(periods));
        const auto started = Clock::now();
        const auto periodOf = [&] {
            return std::min<int64_t>(
                periods - 1, std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started).count() / period);
        };
        std::atomic<bool> done{false};
        std::thread sampler([&] {
            const std::string wal = server.DbPath() + "-wal";
            while (!done) {
                std::error_code ec;
                const auto size = std::filesystem::exists(wal, ec) ? std::filesystem::file_size(wal, ec) : 0;
                auto& biggest = journal[static_cast<size_t>(periodOf())];
                biggest = std::max<int64_t>(biggest.load(), static_cast<int64_t>(ec ? 0 : size));
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            }
        });
        std::vector<std::thread> workers;
        for (int t = 0; t < kThreads; ++t)
            workers.emplace_back([&, t] {
                RedClient client(server.Port());
                TrafficResult traffic;
                const Timed timed = [&](const RedCall& call) {
                    const auto before = Clock::now();
                    nlohmann::json reply = call(client);
                    latencies[t][static_cast<size_t>(periodOf())].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                    if (!reply.is_object()) ++failures[t];
                    return reply;
                };
                std::vector<TrafficPlayer> slice(kPlayers / kThreads);
                for (size_t slot = 0; slot < slice.size(); ++slot)
                    slice[slot].udid = "sustained-" + std::to_string(t) + "-" + std::to_string(slot);
                for (size_t i = 0; Clock::now() - started < std::chrono::seconds(seconds); ++i)
                    PlayerStep(slice[i % slice.size()], traffic, timed);
            });
        for (auto& worker : workers) worker.join();
        done = true;
        sampler.join();
        clock.Stop();

        std::printf("%-8s %10s %9s %9s %12s\n", "minute", "req/s", "p50 ms", "p99 ms", "WAL MiB");
        int64_t failed = 0;
        for (int t = 0; t < kThreads; ++t) failed += failures[t];
        for (int p = 0; p < periods; ++p) {
            std::vector<double> all;
            for (int t = 0; t < kThreads; ++t) all.insert(all.end(), latencies[t][p].begin(), latencies[t][p].end());
            std::sort(all.begin(), all.end());
            const auto at = [&](double q) {
                return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<size_t>(q * all.size()))];
            };
            const int length = std::min(period, seconds - p * period);
            std::printf("%-8d %10.0f %9.2f %9.2f %12.1f\n", p + 1, static_cast<double>(all.size()) / length, at(0.5),
                        at(0.99), static_cast<double>(journal[static_cast<size_t>(p)].load()) / (1024.0 * 1024.0));
        }
        std::error_code ec;
        std::fflush(stdout);
        std::printf("database file %.1f MiB, failed requests %lld\n",
                    static_cast<double>(std::filesystem::file_size(server.DbPath(), ec)) / (1024.0 * 1024.0),
                    static_cast<long long>(failed));

        // A crash under load, and the start after it.
        kill(server.Pid(), SIGKILL);
        server.Stop();
        const auto restarting = Clock::now();
        if (!server.Start(server.DbPath(), {"--clock", "2026-12-23T02:00:00"})) {
            state.SkipWithError(("the server did not start again: " + server.Error()).c_str());
            return;
        }
        const double restartMs = std::chrono::duration<double, std::milli>(Clock::now() - restarting).count();
        std::printf("start after SIGKILL: first answer after %.0f ms\n", restartMs);
        std::fflush(stdout);
        server.Stop();
        // The ledger is checked by the short rows and the tests: the audit's per-row sums take hours
        // on the ten minutes' million rows.
        state.counters["restart_ms"] = restartMs;
        state.counters["failures"] = static_cast<double>(failed);
        if (failed != 0) state.SkipWithError("some requests failed");
    }
}

const bool kSustainedRegistered = [] {
    if (std::getenv("MAHJONG_SUSTAINED_SECONDS"))
        benchmark::RegisterBenchmark("BM_RedServerSustained", BM_RedServerSustained)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
