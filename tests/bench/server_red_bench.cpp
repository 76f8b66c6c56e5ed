// The reference server under red-packet and rob traffic: the real server binary on loopback, many
// simulated players asking for packets, opening them (some opens sent twice, as the game re-sends an
// unanswered one), logging in, reading their withdrawal record and withdrawing, and, for a third of
// the requests, robbing each other (status, result, trigger, buying attempts, new lists, records). The server's clock
// is moved on quickly the whole time, so intervals pass and daily caps are reached and lifted as in real play. Reports
// requests per second and the latency percentiles, and fails when the ledger no longer adds up to the balances
// afterwards.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "server/RedClient.h"
#include "server/RedLedger.h"
#include "support/ServerProcess.h"

namespace {

using namespace mahjong::testing;
using Clock = std::chrono::steady_clock;

struct WorkerResult {
    std::vector<double> latenciesMs;
    int64_t failures = 0;
    int64_t opened = 0;
    int64_t withdrawals = 0;
    int64_t robs = 0;
};

using Timed = std::function<nlohmann::json(const std::function<nlohmann::json()>&)>;

// What a simulated player keeps between its steps.
struct BenchPlayer {
    std::string udid;
    int64_t id = 0;
    int64_t step = 0;
    int64_t robStep = 0;
    nlohmann::json target;  // picked for the attempt whose result was asked for
    int64_t attemptsLeft = 0;
};

// One rob request of the player, going round status, result and trigger as the game does, with a
// bought attempt when none are left, and now and then a new list or the record.
void RobStep(RedClient& client, BenchPlayer& p, WorkerResult& result, const Timed& timed)
{
    const int64_t n = p.robStep++;
    if (!p.target.is_null()) {
        ++result.robs;
        const auto reply = timed([&] {
            return client.Rob("rob/trigger", p.udid, p.id, {{"robID", p.target["robID"]}});
        });
        p.target = nullptr;
        if (reply.is_object()) p.attemptsLeft = reply["surplusRobNum"].get<int64_t>();
        return;
    }
    if (n % 16 == 7) {
        timed([&] { return client.Rob("rob/record", p.udid, p.id, {{"type", 1}}); });
        return;
    }
    if (n % 16 == 11) {
        timed([&] { return client.Rob("rob/change", p.udid, p.id); });
        return;
    }
    if (n % 2 == 0) {
        const auto status = timed([&] { return client.Rob("rob", p.udid, p.id); });
        if (!status.is_object()) return;
        p.attemptsLeft = status["surplusRobNum"].get<int64_t>();
        if (status["todaySuccessNum"].get<int64_t>() > 9) p.attemptsLeft = 0;
        for (const auto& target : status["robList"])
            if (target["state"] == 3) {
                p.target = target;
                break;
            }
        return;
    }
    if (p.attemptsLeft <= 0 || p.target.is_null()) {
        p.target = nullptr;
        timed([&] { return client.Rob("rob/add", p.udid, p.id); });
        return;
    }
}

// One simulated player's next step; a third of them are rob requests.
nlohmann::json PlayerStep(RedClient& client, BenchPlayer& p, WorkerResult& result, const Timed& timed)
{
    const int64_t step = p.step++;
    const std::string& udid = p.udid;
    if (step == 0 || step % 50 == 0) {
        const auto login = timed([&] { return client.Login(udid); });
        if (login.is_object()) p.id = login["id"].get<int64_t>();
        return login;
    }
    if (step % 3 == 2 && p.id != 0) {
        // A picked target waits for its result first, then the trigger follows on the next rob step.
        if (!p.target.is_null() && !p.target.contains("asked")) {
            if (p.attemptsLeft <= 0) {
                p.target = nullptr;
            } else {
                timed([&] { return client.Rob("rob/result", udid, p.id); });
                p.target["asked"] = true;
                return nullptr;
            }
        }
        RobStep(client, p, result, timed);
        return nullptr;
    }
    if (step % 10 == 3) return timed([&] { return client.Record(udid); });
    if (step % 10 == 5) {
        ++result.withdrawals;
        // The whole threshold is more than any of these players holds (refused); the small ones are taken.
        const double yuan = step % 20 == 15 ? 30.0 : 0.5;
        return timed([&] { return client.Withdraw(udid, yuan, "玩家" + std::to_string(step)); });
    }
    const nlohmann::json asked = timed([&] { return client.Ask(udid); });
    if (asked.is_object() && asked["hasRedPacket"] == true) {
        ++result.opened;
        timed([&] { return client.Open(udid); });
        if (step % 5 == 1) timed([&] { return client.Open(udid); });
    }
    return asked;
}

void BM_RedServerMixedTraffic(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    const int players = static_cast<int>(state.range(1));
    const auto duration = std::chrono::milliseconds(state.range(2));
    // The baseline: the same connections asking only GET /health, the HTTP round trip alone.
    const bool healthOnly = state.range(3) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        ServerProcess server;
        if (!server.StartFresh({"--clock", "2026-12-23T02:00:00"})) {
            state.SkipWithError(("server did not start: " + server.Error()).c_str());
            return;
        }
        // Ten seconds of server time every 2 ms: a player's interval passes between two of its steps.
        MovingClock clock(server.Port(), 10, std::chrono::milliseconds(2));
        std::vector<WorkerResult> results(threads);
        std::vector<std::thread> workers;
        state.ResumeTiming();
        const auto started = Clock::now();
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                RedClient client(server.Port());
                WorkerResult& result = results[t];
                const auto timed = [&](const std::function<nlohmann::json()>& call) {
                    const auto before = Clock::now();
                    nlohmann::json reply = call();
                    result.latenciesMs.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                    if (!reply.is_object()) ++result.failures;
                    return reply;
                };
                // Each worker plays its own slice of the players in turn.
                std::vector<BenchPlayer> slice(players / threads);
                for (size_t slot = 0; slot < slice.size(); ++slot)
                    slice[slot].udid = "bench-" + std::to_string(t) + "-" + std::to_string(slot);
                for (size_t i = 0; Clock::now() - started < duration; ++i) {
                    BenchPlayer& player = slice[i % slice.size()];
                    if (healthOnly)
                        timed([&] {
                            const auto reply = client.Http().Get("/health");
                            return reply && reply->status == 200 ? nlohmann::json::object() : nlohmann::json();
                        });
                    else
                        PlayerStep(client, player, result, timed);
                }
            });
        }
        for (auto& worker : workers) worker.join();
        const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        state.PauseTiming();
        clock.Stop();

        std::vector<double> all;
        WorkerResult total;
        for (const auto& r : results) {
            all.insert(all.end(), r.latenciesMs.begin(), r.latenciesMs.end());
            total.failures += r.failures;
            total.opened += r.opened;
            total.withdrawals += r.withdrawals;
            total.robs += r.robs;
        }
        std::sort(all.begin(), all.end());
        const auto percentile = [&](double p) {
            return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<size_t>(p * all.size()))];
        };
        state.counters["requests"] = static_cast<double>(all.size());
        state.counters["req_per_s"] = static_cast<double>(all.size()) / elapsed;
        state.counters["p50_ms"] = percentile(0.50);
        state.counters["p99_ms"] = percentile(0.99);
        state.counters["max_ms"] = all.empty() ? 0.0 : all.back();
        state.counters["opened"] = static_cast<double>(total.opened);
        state.counters["robs"] = static_cast<double>(total.robs);
        state.counters["failures"] = static_cast<double>(total.failures);

        server.Stop();
        const RedAudit audit = AuditRed(server.DbPath());
        state.counters["players"] = static_cast<double>(audit.players);
        state.counters["paid_yuan"] = static_cast<double>(audit.paidFen) / 100.0;
        state.counters["withdrawn_yuan"] = static_cast<double>(audit.withdrawnFen) / 100.0;
        state.counters["robbed_yuan"] = static_cast<double>(audit.robbedFen) / 100.0;
        if (total.failures != 0) state.SkipWithError("some requests failed");
        if (!audit.AddsUp()) state.SkipWithError("the ledger does not add up to the balances");
        state.ResumeTiming();
    }
}
// Arguments: client connections, simulated players, milliseconds of traffic, health-only baseline.
BENCHMARK(BM_RedServerMixedTraffic)
    ->Args({8, 2000, 2000, 1})
    ->Args({1, 100, 2000, 0})
    ->Args({8, 400, 2000, 0})
    ->Args({16, 1000, 3000, 0})
    ->Args({32, 1000, 3000, 0})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
