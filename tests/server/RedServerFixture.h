#pragma once
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "server/PostgresCluster.h"
#include "server/RedClient.h"
#include "server/RedLedger.h"
#include "support/ServerProcess.h"

namespace mahjong::testing {

// The stores a server can keep its players in; the route tests run against each.
enum class Store { Sqlite, Postgres };

inline std::string StoreName(const ::testing::TestParamInfo<Store>& info)
{
    return info.param == Store::Sqlite ? "Sqlite" : "Postgres";
}

// Every suite of route tests: TEST_P(Suite, ...) and then MAHJONG_FOR_EACH_STORE(Suite).
#define MAHJONG_FOR_EACH_STORE(suite)                                                                             \
    INSTANTIATE_TEST_SUITE_P(                                                                                     \
        Stores, suite, ::testing::Values(::mahjong::testing::Store::Sqlite, ::mahjong::testing::Store::Postgres), \
        ::mahjong::testing::StoreName)

// One server per test suite and store, its clock standing still at 10:00 China time until a test moves
// it. Every test uses device ids of its own, and after each test the money must still add up.
class RedServer : public ::testing::TestWithParam<Store> {
protected:
    static constexpr const char* kStartUtc = "2026-12-23T02:00:00";

    static void TearDownTestSuite()
    {
        for (auto& started : started_) {
            started.server.reset();
            if (!Database::IsUrl(started.where))
                for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(started.where + suffix);
            started.where.clear();
        }
    }
    void SetUp() override
    {
        Started& started = started_[static_cast<size_t>(GetParam())];
        if (!started.server) {
            const std::string suite = ::testing::UnitTest::GetInstance()->current_test_suite()->name();
            if (GetParam() == Store::Sqlite) {
                started.where =
                    (std::filesystem::path(::testing::TempDir()) /
                     ("mahjong-red-" + std::to_string(getpid()) + "-" + suite.substr(suite.find('/') + 1) + ".db"))
                        .string();
                std::filesystem::remove(started.where);
            } else {
                PostgresCluster& cluster = PostgresCluster::Shared();
                ASSERT_TRUE(cluster.Running()) << cluster.Error();
                started.where = cluster.NewDatabase(suite.substr(suite.find('/') + 1));
            }
            started.server = std::make_unique<ServerProcess>();
            ASSERT_TRUE(started.server->Start(started.where, {"--clock", kStartUtc})) << started.server->Error();
        }
        server_ = started.server.get();
        dbPath_ = started.where;
        client_ = std::make_unique<RedClient>(server_->Port());
    }
    void TearDown() override
    {
        if (!server_) return;
        const RedAudit audit = Audit();
        EXPECT_TRUE(audit.AddsUp()) << "ledger " << audit.ledgerFen << " balances " << audit.balanceFen << " paid "
                                    << audit.paidFen << " withdrawn " << audit.withdrawnFen << " players off "
                                    << audit.playersOffLedger << " packets off " << audit.packetsOffLedger
                                    << " granted " << audit.grantedFen << " grants off " << audit.grantsOffLedger
                                    << " robs off " << audit.robsOffLedger;
    }

    // A device id of this test: the game's form, a uuid followed by "-" and Unix milliseconds.
    static std::string Udid(const std::string& tag)
    {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        return "3f1c2b7a-0d4e-4b8a-9c61-" + tag + "-" + test + "-1766000000000";
    }

    // The withdrawal threshold of the shipped configuration template (its MaxCashLimit, 30 yuan).
    static constexpr int64_t kThresholdFen = 3000;

    // Opens packets for `udid`, half an hour apart (under the daily cap), until its balance reaches the
    // threshold; the balance then, or -1 when a packet was not given.
    int64_t FillToThreshold(const std::string& udid)
    {
        for (int packets = 0; packets < 1000; ++packets) {
            if (!Client().AdvanceClock(1800) || Client().Ask(udid)["hasRedPacket"] != true) return -1;
            const auto opened = Client().Open(udid);
            if (!opened.is_object()) return -1;
            if (Fen(opened["sumCash"]) >= kThresholdFen) return Fen(opened["sumCash"]);
        }
        return -1;
    }

    static RedAudit Audit() { return AuditRed(dbPath_); }
    RedClient& Client() { return *client_; }

    // The one value of `sql` (with `text` bound to ?1) in the server's database.
    static std::string QueryText(const std::string& sql, const std::string& text, size_t column = 0)
    {
        auto db = server::Database::Open(dbPath_);
        const auto rows = db->Query(sql, {text});
        return rows.empty() ? std::string("<no row>") : server::Database::Text(rows[0], column);
    }

    using Database = server::Database;
    struct Started {
        std::unique_ptr<ServerProcess> server;
        std::string where;
    };
    static inline std::array<Started, 2> started_;
    static inline ServerProcess* server_ = nullptr;
    static inline std::string dbPath_;
    std::unique_ptr<RedClient> client_;
};

}  // namespace mahjong::testing
