// The reference server taking event reports: the real server binary on loopback, kept-alive
// connections posting framed reports as the game's tracker does, each answered only once stored.
// Reports requests per second and the latency percentiles, and fails when a report that was answered
// 200 is missing from the file afterwards.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "server/RedClient.h"
#include "server/ReportDb.h"
#include "server/ReportFrames.h"
#include "support/ServerProcess.h"

namespace {

using namespace mahjong::testing;
using Clock = std::chrono::steady_clock;

void BM_EventServerReports(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    const auto duration = std::chrono::milliseconds(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        ServerProcess server;
        if (!server.StartFresh({"--clock", "2026-12-23T02:00:00"})) {
            state.SkipWithError(("server did not start: " + server.Error()).c_str());
            return;
        }
        // All clients share one address, one device for the report quota: the clock runs on an hour
        // every tenth of a second so the quota never decides the figures.
        MovingClock clock(server.Port(), 3600, std::chrono::milliseconds(100));
        std::vector<std::vector<double>> latencies(threads);
        std::vector<int64_t> acknowledged(threads, 0), failures(threads, 0);
        std::vector<std::thread> workers;
        state.ResumeTiming();
        const auto started = Clock::now();
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                httplib::Client client("127.0.0.1", server.Port());
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                client.set_read_timeout(10, 0);
                for (int64_t n = 0; Clock::now() - started < duration; ++n) {
                    // A tracker record of the usual size, about 300 bytes.
                    const std::string payload = Payload("{\"event\":\"level_Win\",\"worker\":" + std::to_string(t) +
                                                            ",\"n\":" + std::to_string(n) + ",",
                                                        300);
                    const auto before = Clock::now();
                    const auto reply = client.Post("/event", ShortFrame(payload), "application/x-www-form-urlencoded");
                    latencies[t].push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                    if (reply && reply->status == 200)
                        ++acknowledged[t];
                    else
                        ++failures[t];
                }
            });
        }
        for (auto& worker : workers) worker.join();
        const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        state.PauseTiming();
        clock.Stop();
        server.Stop();

        std::vector<double> all;
        int64_t acks = 0, failed = 0;
        for (int t = 0; t < threads; ++t) {
            all.insert(all.end(), latencies[t].begin(), latencies[t].end());
            acks += acknowledged[t];
            failed += failures[t];
        }
        std::sort(all.begin(), all.end());
        const auto percentile = [&](double p) {
            return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<size_t>(p * all.size()))];
        };
        const auto stored = static_cast<int64_t>(ReadReports(server.DbPath(), "event_reports").size());
        state.counters["req_per_s"] = static_cast<double>(all.size()) / elapsed;
        state.counters["p50_ms"] = percentile(0.50);
        state.counters["p99_ms"] = percentile(0.99);
        state.counters["max_ms"] = all.empty() ? 0.0 : all.back();
        state.counters["stored"] = static_cast<double>(stored);
        state.counters["failures"] = static_cast<double>(failed);
        if (failed != 0) state.SkipWithError("some reports were refused");
        if (stored != acks) state.SkipWithError("the file does not hold every acknowledged report");
        state.ResumeTiming();
    }
}
// Arguments: client connections, milliseconds of traffic.
BENCHMARK(BM_EventServerReports)
    ->Args({1, 2000})
    ->Args({8, 2000})
    ->Args({16, 3000})
    ->Args({32, 3000})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
