// What each red-packet and rob route costs on a fresh database and on one holding a million players,
// most of them with no balance (one in twenty holds 5 yuan): a route must cost the same however many
// players there are. On SQLite the big database is made once and kept in the build folder
// (bench-data/), made again when the server's tables change, and every run works on a copy; on
// PostgreSQL (the benchmark's own cluster) it is made afresh in a few seconds each run. Four kept-alive connections
// call one route for a second, each for its own players, while the server's clock runs fast enough that packets are
// offered and days (with their attempts and caps) pass.
#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/PostgresCluster.h"
#include "server/RedClient.h"
#include "support/ServerProcess.h"

namespace {

using namespace mahjong::testing;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kBigPlayers = 1'000'000;

bool Exec(sqlite3* db, const std::string& sql, std::string& error)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : "unknown error";
    sqlite3_free(message);
    return false;
}

// The tables of a database the server set up, as one text.
std::string SchemaOf(const std::string& path)
{
    sqlite3* db = nullptr;
    std::string schema;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COALESCE(sql, '') FROM sqlite_master ORDER BY name", -1, &stmt, nullptr) ==
            SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                schema += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) + std::string(";");
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return schema;
}

// The database of a million players, made when missing: the server's own tables (from a fresh
// server's file), the players, and for one in twenty an opened 5-yuan packet with its ledger row, so
// that the money adds up as the server keeps it. "" with `error` set when it cannot be made.
std::string BigDatabase(std::string& error)
{
    ServerProcess fresh;
    if (!fresh.StartFresh({"--clock", "2026-12-23T02:00:00"})) {
        error = fresh.Error();
        return "";
    }
    fresh.Stop();
    const std::string schema = SchemaOf(fresh.DbPath());
    const char* binDir = std::getenv("MAHJONG_BIN_DIR");
    const fs::path folder = fs::path(binDir && *binDir ? binDir : fs::temp_directory_path().string()) / "bench-data";
    const fs::path path = folder / ("players-" + std::to_string(kBigPlayers) + "-" +
                                    std::to_string(std::hash<std::string>{}(schema)) + ".db");
    std::error_code ec;
    if (fs::exists(path, ec)) return path.string();
    fs::create_directories(folder, ec);
    const fs::path making = path.string() + ".making";
    fs::copy_file(fresh.DbPath(), making, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy the fresh database: " + ec.message();
        return "";
    }
    sqlite3* db = nullptr;
    bool made = sqlite3_open(making.c_str(), &db) == SQLITE_OK;
    constexpr const char* kNow = "1798000000000";
    made = made && Exec(db,
                        std::string("PRAGMA journal_mode=DELETE; BEGIN;"
                                    " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
                            std::to_string(kBigPlayers) +
                            ")"
                            " INSERT INTO players (device_udid, game_package, created_at, last_login_at, device)"
                            " SELECT '3f1c2b7a-0d4e-4b8a-9c61-' || i || '-1766000000000', 'com.tovrel.mahjong', " +
                            kNow + ", " + kNow +
                            ", 'android' FROM n;"
                            " INSERT INTO red_packets (player_id, seq, offered_at, offered_day, opened_at, amount_fen)"
                            " SELECT id, 1, " +
                            kNow + ", 20810, " + kNow +
                            ", 500 FROM players WHERE is_house = 0 AND id % 20 = 0;"
                            " INSERT INTO ledger (player_id, delta_fen, balance_after_fen, reason, packet_id,"
                            " created_at) SELECT player_id, 500, 500, 'packet', id, " +
                            kNow +
                            " FROM red_packets WHERE player_id % 20 = 0 AND seq = 1 AND amount_fen = 500"
                            " AND player_id NOT IN (SELECT player_id FROM ledger);"
                            " UPDATE players SET balance_fen = balance_fen + 500 WHERE is_house = 0 AND id % 20 = 0;"
                            " COMMIT;",
                        error);
    sqlite3_close(db);
    if (!made) return "";
    fs::rename(making, path, ec);
    if (ec) {
        error = "cannot keep the big database: " + ec.message();
        return "";
    }
    return path.string();
}

// One server, on a fresh database or on a copy of the big one, kept from row to row of the same kind.
struct Served {
    bool big = false;
    bool postgres = false;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<MovingClock> clock;
    std::string error;
};

// A fresh PostgreSQL database set up by a server, with a million players added when `big`; its
// address, or "" with `error` set.
std::string PostgresDatabaseFor(bool big, const std::vector<std::string>& args, std::string& error)
{
    PostgresCluster& cluster = PostgresCluster::Shared();
    if (!cluster.Running()) {
        error = cluster.Error();
        return "";
    }
    const std::string url = cluster.NewDatabase(big ? "routes_big" : "routes_fresh");
    ServerProcess setUp;
    if (!setUp.Start(url, args)) {
        error = setUp.Error();
        return "";
    }
    setUp.Stop();
    if (!big) return url;
    try {
        mahjong::server::PostgresDatabase db(url, 1);
        const std::string now = "1798000000000";
        db.Execute(
            "INSERT INTO players (device_udid, game_package, created_at, last_login_at, device)"
            " SELECT '3f1c2b7a-0d4e-4b8a-9c61-' || i || '-1766000000000', 'com.tovrel.mahjong', " +
            now + ", " + now + ", 'android' FROM generate_series(1, " + std::to_string(kBigPlayers) + ") AS i");
        db.Execute(
            "INSERT INTO red_packets (player_id, seq, offered_at, offered_day, opened_at, amount_fen) SELECT id, 1, " +
            now + ", 20810, " + now + ", 500 FROM players WHERE is_house = 0 AND id % 20 = 0");
        db.Execute(
            "INSERT INTO ledger (player_id, delta_fen, balance_after_fen, reason, packet_id, created_at)"
            " SELECT player_id, 500, 500, 'packet', id, " +
            now + " FROM red_packets WHERE player_id % 20 = 0 AND seq = 1 AND amount_fen = 500");
        db.Execute("UPDATE players SET balance_fen = balance_fen + 500 WHERE is_house = 0 AND id % 20 = 0");
        // What autovacuum does for a database that has been in use.
        db.Execute("VACUUM ANALYZE");
    } catch (const std::exception& e) {
        error = e.what();
        return "";
    }
    return url;
}

Served& ServerFor(bool big, bool postgres)
{
    static std::unique_ptr<Served> served;
    if (served && served->big == big && served->postgres == postgres) return *served;
    served.reset();
    served = std::make_unique<Served>();
    served->big = big;
    served->postgres = postgres;
    served->server = std::make_unique<ServerProcess>();
    // A day of server time every 0.3 s: attempts, caps and intervals come round all the time.
    const std::vector<std::string> args = {"--clock", "2026-12-23T02:00:00"};
    if (postgres) {
        const std::string url = PostgresDatabaseFor(big, args, served->error);
        if (!url.empty() && !served->server->Start(url, args)) served->error = served->server->Error();
    } else if (!big) {
        if (!served->server->StartFresh(args)) served->error = served->server->Error();
    } else {
        const std::string source = BigDatabase(served->error);
        if (!source.empty()) {
            // The copy lives in the server's own folder: StartFresh makes the folder (on an empty file
            // it then replaces), so copy over its database once it is stopped.
            if (served->server->StartFresh(args)) {
                served->server->Stop();
                std::error_code ec;
                for (const char* suffix : {"-wal", "-shm"}) fs::remove(served->server->DbPath() + suffix, ec);
                fs::copy_file(source, served->server->DbPath(), fs::copy_options::overwrite_existing, ec);
                if (ec)
                    served->error = "cannot copy the big database: " + ec.message();
                else if (!served->server->Start(served->server->DbPath(), args))
                    served->error = served->server->Error();
            } else {
                served->error = served->server->Error();
            }
        }
    }
    if (served->error.empty())
        served->clock = std::make_unique<MovingClock>(served->server->Port(), 600, std::chrono::milliseconds(2));
    return *served;
}

// A bench player as a connection keeps it.
struct RoutePlayer {
    std::string udid;
    int64_t id = 0;
};

// One call of a route for `p`; `timed` measures the request the row is about (set-up requests of the
// same call are not measured). The reply of the measured request, null when it failed.
using Route = std::function<nlohmann::json(
    RedClient&, RoutePlayer&, int64_t n, const std::function<nlohmann::json(const std::function<nlohmann::json()>&)>&)>;

struct NamedRoute {
    const char* name;
    Route call;
};

const std::vector<NamedRoute>& Routes()
{
    static const std::vector<NamedRoute> routes = {
        {"login (new player)",
         [](RedClient& c, RoutePlayer& p, int64_t n, const auto& timed) {
             return timed([&] { return c.Login(p.udid + "-new-" + std::to_string(n)); });
         }},
        {"login", [](RedClient& c, RoutePlayer& p, int64_t,
                     const auto& timed) { return timed([&] { return c.Login(p.udid); }); }},
        {"look/ad/v2",
         [](RedClient& c, RoutePlayer& p, int64_t, const auto& timed) { return timed([&] { return c.Ask(p.udid); }); }},
        {"cash/v2",
         [](RedClient& c, RoutePlayer& p, int64_t, const auto& timed) {
             c.Ask(p.udid);
             return timed([&] { return c.Open(p.udid); });
         }},
        {"cash/trigger/v2", [](RedClient& c, RoutePlayer& p, int64_t,
                               const auto& timed) { return timed([&] { return c.Withdraw(p.udid, 30.0); }); }},
        {"cash/record/v2", [](RedClient& c, RoutePlayer& p, int64_t,
                              const auto& timed) { return timed([&] { return c.Record(p.udid); }); }},
        {"rob", [](RedClient& c, RoutePlayer& p, int64_t,
                   const auto& timed) { return timed([&] { return c.Rob("rob", p.udid, p.id); }); }},
        {"rob/change", [](RedClient& c, RoutePlayer& p, int64_t,
                          const auto& timed) { return timed([&] { return c.Rob("rob/change", p.udid, p.id); }); }},
        {"rob/result", [](RedClient& c, RoutePlayer& p, int64_t,
                          const auto& timed) { return timed([&] { return c.Rob("rob/result", p.udid, p.id); }); }},
        {"rob/trigger",
         [](RedClient& c, RoutePlayer& p, int64_t, const auto& timed) {
             const auto status = c.Rob("rob", p.udid, p.id);
             if (!status.is_object() || status["surplusRobNum"].get<int64_t>() <= 0 ||
                 status["todaySuccessNum"].get<int64_t>() > 9)
                 return nlohmann::json::object();  // nothing to try today: not a request of this row
             nlohmann::json robId;
             for (const auto& target : status["robList"])
                 if (target["state"] == 3) robId = target["robID"];
             if (robId.is_null() || !c.Rob("rob/result", p.udid, p.id).is_object()) return nlohmann::json::object();
             return timed([&] { return c.Rob("rob/trigger", p.udid, p.id, {{"robID", robId}}); });
         }},
        {"rob/add", [](RedClient& c, RoutePlayer& p, int64_t,
                       const auto& timed) { return timed([&] { return c.Rob("rob/add", p.udid, p.id); }); }},
        {"rob/record",
         [](RedClient& c, RoutePlayer& p, int64_t, const auto& timed) {
             return timed([&] { return c.Rob("rob/record", p.udid, p.id, {{"type", 1}}); });
         }},
    };
    return routes;
}

void BM_RedServerRoute(benchmark::State& state)
{
    const NamedRoute& route = Routes().at(static_cast<size_t>(state.range(0)));
    const bool big = state.range(1) != 0;
    const bool postgres = state.range(2) != 0;
    constexpr int kConnections = 4, kPlayersPerConnection = 16;
    const auto duration = std::chrono::milliseconds(1000);
    state.SetLabel(std::string(route.name) + (postgres ? ", PostgreSQL" : ", SQLite") +
                   (big ? ", 1M players" : ", fresh"));
    for (auto _ : state) {
        state.PauseTiming();
        Served& served = ServerFor(big, postgres);
        if (!served.error.empty()) {
            state.SkipWithError(("server did not start: " + served.error).c_str());
            return;
        }
        const int port = served.server->Port();
        std::vector<std::vector<double>> latencies(kConnections);
        std::vector<int64_t> failures(kConnections, 0);
        std::vector<std::thread> workers;
        state.ResumeTiming();
        const auto started = Clock::now();
        for (int t = 0; t < kConnections; ++t)
            workers.emplace_back([&, t] {
                RedClient client(port);
                std::vector<RoutePlayer> players(kPlayersPerConnection);
                for (int k = 0; k < kPlayersPerConnection; ++k) {
                    RoutePlayer& p = players[static_cast<size_t>(k)];
                    p.udid = "route-" + std::to_string(t) + "-" + std::to_string(k);
                    const auto login = client.Login(p.udid);
                    if (login.is_object()) p.id = login["id"].get<int64_t>();
                }
                const auto timed = [&](const std::function<nlohmann::json()>& call) {
                    const auto before = Clock::now();
                    nlohmann::json reply = call();
                    latencies[t].push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                    if (!reply.is_object()) ++failures[t];
                    return reply;
                };
                for (int64_t n = 0; Clock::now() - started < duration; ++n)
                    route.call(client, players[static_cast<size_t>(n) % players.size()], n * kConnections + t, timed);
            });
        for (auto& worker : workers) worker.join();
        const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        state.PauseTiming();
        std::vector<double> all;
        int64_t failed = 0;
        for (int t = 0; t < kConnections; ++t) {
            all.insert(all.end(), latencies[t].begin(), latencies[t].end());
            failed += failures[t];
        }
        std::sort(all.begin(), all.end());
        const auto percentile = [&](double p) {
            return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<size_t>(p * all.size()))];
        };
        state.counters["requests"] = static_cast<double>(all.size());
        state.counters["req_per_s"] = static_cast<double>(all.size()) / elapsed;
        state.counters["p50_ms"] = percentile(0.50);
        state.counters["p99_ms"] = percentile(0.99);
        state.counters["failures"] = static_cast<double>(failed);
        if (failed != 0) state.SkipWithError("some requests failed");
        state.ResumeTiming();
    }
}

// Arguments: the route (its place in Routes()), the database (0 fresh, 1 a million players), the
// store (0 SQLite, 1 PostgreSQL).
void RouteRows(benchmark::internal::Benchmark* bench)
{
    for (int postgres = 0; postgres <= 1; ++postgres)
        for (int big = 0; big <= 1; ++big)
            for (size_t route = 0; route < Routes().size(); ++route)
                bench->Args({static_cast<int64_t>(route), big, postgres});
}
BENCHMARK(BM_RedServerRoute)->Apply(RouteRows)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
