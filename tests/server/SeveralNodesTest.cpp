// Three server nodes on one PostgreSQL database with 64 players' clients spreading their packets,
// withdrawals and robs over all three; one node is killed with SIGKILL halfway. Afterwards the ledger
// adds up to the balances, no packet is paid twice, no balance went below zero, and every money
// reply a client received (a packet, a rob, a withdrawal) is a committed change.
#include <signal.h>

#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "server/RedLedger.h"
#include "server/RedTraffic.h"
#include "server/ServerNodes.h"

namespace {

using namespace mahjong::testing;
using Clock = std::chrono::steady_clock;

// A template whose withdrawal threshold (MaxCashLimit) is one yuan, so that the players' robs of the
// house accounts soon let them withdraw.
std::string LowThresholdTemplate(const std::string& folder)
{
    auto doc = nlohmann::json::parse(std::ifstream(std::string(MAHJONG_SOURCE_DIR) + "/server/data/game_config.json"));
    for (auto& record : doc["configs"]) record["MaxCashLimit"] = 1;
    const std::string path = folder + "/low-threshold.json";
    std::ofstream(path) << doc.dump();
    return path;
}

// The log lines of requests that were not answered 200, and what the server said about them.
std::string NotAnswered(const std::string& log)
{
    std::string lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find(" 200 in=") == std::string::npos && line.find(" clock now ") == std::string::npos)
            lines += line + "\n";
    return lines;
}

TEST(SeveralNodes, KillingANodeLosesNoAcknowledgedMoneyAndTheOthersGoOn)
{
    constexpr int kClients = 64, kPlayersPerClient = 3;
    constexpr auto kBeforeKill = std::chrono::milliseconds(3000), kAfterKill = std::chrono::milliseconds(3000);
    constexpr size_t kKilled = 1;

    ServerNodes nodes;
    const std::string templatePath = LowThresholdTemplate(::testing::TempDir());
    ASSERT_TRUE(nodes.Start(ServerNodes::kPostgres, 3,
                            {"--clock", "2026-12-23T02:00:00", "--config", templatePath, "--withdrawals-per-device",
                             "1000", "--withdrawals-per-account", "1000"},
                            "several_nodes"))
        << nodes.Error();
    const std::vector<int> ports = nodes.Ports();
    // Ten seconds of server time every 5 ms on every node: packet intervals and days pass.
    MovingClock clock(ports, 10, std::chrono::milliseconds(5));

    struct ClientRun {
        TrafficResult traffic;
        std::array<int64_t, 3> answered{}, failed{}, answeredAfterKill{};
    };
    std::vector<ClientRun> runs(kClients);
    std::atomic<bool> killed{false}, stop{false};
    const TrafficShape shape{.withdrawYuan = 1.0, .bigWithdrawYuan = 2.0, .keepAcknowledged = true};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            std::vector<std::unique_ptr<RedClient>> http;
            for (int port : ports) {
                http.push_back(std::make_unique<RedClient>(port));
                http.back()->Http().set_connection_timeout(1, 0);
            }
            ClientRun& run = runs[static_cast<size_t>(c)];
            size_t next = static_cast<size_t>(c);
            // Each request goes to the next node in turn, as a round-robin balancer sends them.
            const Timed timed = [&](const RedCall& call) {
                const size_t node = next++ % http.size();
                const bool afterKill = killed.load();
                nlohmann::json reply = call(*http[node]);
                if (reply.is_object()) {
                    ++run.answered[node];
                    if (afterKill) ++run.answeredAfterKill[node];
                } else {
                    ++run.failed[node];
                }
                return reply;
            };
            std::vector<TrafficPlayer> players(kPlayersPerClient);
            for (int p = 0; p < kPlayersPerClient; ++p)
                players[static_cast<size_t>(p)].udid = "node-player-" + std::to_string(c) + "-" + std::to_string(p);
            for (size_t i = 0; !stop.load(); ++i) PlayerStep(players[i % players.size()], run.traffic, timed, shape);
        });
    std::this_thread::sleep_for(kBeforeKill);
    ASSERT_EQ(kill(nodes.Node(kKilled).Pid(), SIGKILL), 0);
    killed = true;
    std::this_thread::sleep_for(kAfterKill);
    stop = true;
    for (auto& thread : clients) thread.join();
    clock.Stop();
    EXPECT_EQ(nodes.Node(kKilled).Stop(), 128 + SIGKILL);
    nodes.Stop();

    std::array<int64_t, 3> answered{}, failed{}, answeredAfterKill{};
    int64_t packets = 0, withdrawals = 0, robs = 0;
    for (const ClientRun& run : runs)
        for (size_t n = 0; n < 3; ++n) {
            answered[n] += run.answered[n];
            failed[n] += run.failed[n];
            answeredAfterKill[n] += run.answeredAfterKill[n];
        }
    for (size_t n = 0; n < 3; ++n) {
        if (n == kKilled) continue;
        EXPECT_EQ(failed[n], 0) << "node " << n << " kept serving:\n" << NotAnswered(nodes.Node(n).Log());
        EXPECT_GT(answeredAfterKill[n], 100) << "node " << n << " went on after the kill";
    }
    EXPECT_GT(answered[kKilled], 100) << "the killed node served before the kill";

    const RedAudit audit = AuditRed(nodes.Where());
    EXPECT_TRUE(audit.AddsUp()) << "ledger " << audit.ledgerFen << " balances " << audit.balanceFen << " paid "
                                << audit.paidFen << " withdrawn " << audit.withdrawnFen << " packets off "
                                << audit.packetsOffLedger << " robs off " << audit.robsOffLedger;
    EXPECT_EQ(audit.negativeBalances, 0);

    // Every money reply a client received is a committed change: its ledger row, with the balance the
    // reply gave, and for a withdrawal its record.
    mahjong::server::PostgresDatabase db(nodes.Where(), 1);
    const auto count = [&](const std::string& sql, const std::vector<mahjong::server::Database::Value>& params) {
        return mahjong::server::Database::Int(db.Query(sql, params)[0], 0);
    };
    for (const ClientRun& run : runs)
        for (const Acknowledged& ack : run.traffic.acknowledged) {
            const std::string reason = ack.reason;
            if (reason == "packet") ++packets;
            if (reason == "rob") ++robs;
            if (reason == "withdrawal") ++withdrawals;
            EXPECT_GE(count("SELECT COUNT(*) FROM ledger l JOIN players p ON p.id = l.player_id"
                            " WHERE p.device_udid = ?1 AND l.balance_after_fen = ?2",
                            {ack.udid, ack.balanceFen}),
                      1)
                << ack.udid << " was told its balance is " << ack.balanceFen << " after a " << reason;
            EXPECT_GE(count("SELECT COUNT(*) FROM ledger l JOIN players p ON p.id = l.player_id"
                            " WHERE p.device_udid = ?1 AND l.reason = ?2 AND l.delta_fen = ?3",
                            {ack.udid, reason, ack.deltaFen}),
                      1)
                << ack.udid << " was told of a " << reason << " of " << ack.deltaFen;
            if (!ack.uuid.empty()) {
                EXPECT_EQ(count("SELECT COUNT(*) FROM withdrawals WHERE uuid = ?1", {ack.uuid}), 1) << ack.uuid;
            }
        }
    // The run did what it is for: money moved every way on every node.
    EXPECT_GT(packets, 100);
    EXPECT_GT(robs, 20);
    EXPECT_GT(withdrawals, 5);
}

}  // namespace
