// The rob side's tables on a file written before rob existed: the red-packet history is kept and the
// ledger takes rob and grant rows from then on.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "RedStore.h"
#include "RobStore.h"
#include "SqliteDatabase.h"
#include "server/RedLedger.h"

namespace {

using mahjong::server::Database;
using mahjong::server::SqliteDatabase;

TEST(RobStore, UpgradesAnOlderFileKeepingItsLedger)
{
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / ("mahjong-rob-upgrade-" + std::to_string(getpid()) + ".db"))
            .string();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    {
        // The tables as the red-packet side first wrote them, with one paid packet.
        SqliteDatabase old(path);
        old.Execute(
            "CREATE TABLE players (id INTEGER PRIMARY KEY AUTOINCREMENT, device_udid TEXT NOT NULL UNIQUE,"
            " game_package TEXT NOT NULL, balance_fen INTEGER NOT NULL DEFAULT 0 CHECK (balance_fen >= 0),"
            " created_at INTEGER NOT NULL, last_login_at INTEGER, device TEXT NOT NULL DEFAULT '',"
            " device_idfa TEXT NOT NULL DEFAULT '', app_version TEXT NOT NULL DEFAULT '',"
            " login_udid TEXT NOT NULL DEFAULT '', login_package TEXT NOT NULL DEFAULT '',"
            " real_game_package TEXT NOT NULL DEFAULT '');"
            "CREATE TABLE red_packets (id INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL"
            " REFERENCES players(id), seq INTEGER NOT NULL, offered_at INTEGER NOT NULL, offered_day INTEGER NOT NULL,"
            " opened_at INTEGER, amount_fen INTEGER, UNIQUE (player_id, seq));"
            "CREATE TABLE ledger (id INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL REFERENCES"
            " players(id), delta_fen INTEGER NOT NULL CHECK (delta_fen <> 0), balance_after_fen INTEGER NOT NULL"
            " CHECK (balance_after_fen >= 0), reason TEXT NOT NULL CHECK (reason IN ('packet', 'withdrawal')),"
            " packet_id INTEGER REFERENCES red_packets(id), withdrawal_id INTEGER, created_at INTEGER NOT NULL);"
            "INSERT INTO players (device_udid, game_package, balance_fen, created_at) VALUES ('dev-1', 'pkg', 812, 1);"
            "INSERT INTO red_packets (player_id, seq, offered_at, offered_day, opened_at, amount_fen)"
            " VALUES (1, 1, 1, 0, 2, 812);"
            "INSERT INTO ledger (player_id, delta_fen, balance_after_fen, reason, packet_id, created_at)"
            " VALUES (1, 812, 812, 'packet', 1, 2)");
    }
    {
        SqliteDatabase db(path);
        mahjong::server::RedStore red(db);
        mahjong::server::RobStore rob(db, 1'800'000'000'000);
        const auto kept = db.Query("SELECT player_id, delta_fen, reason, packet_id FROM ledger WHERE id = 1", {});
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Database::Int(kept[0], 1), 812);
        EXPECT_EQ(Database::Text(kept[0], 2), "packet");
        // The house accounts came with their grants, booked in the upgraded ledger.
        EXPECT_EQ(Database::Int(db.Query("SELECT COUNT(*) FROM players WHERE is_house = 1", {})[0], 0), 12);
        // And the old player can rob.
        const auto status = rob.Look({"dev-1", 1}, 1'800'000'000'000);
        EXPECT_EQ(status.balanceFen, 812);
        EXPECT_EQ(status.targets.size(), 5u);
    }
    const mahjong::testing::RedAudit audit = mahjong::testing::AuditRed(path);
    EXPECT_TRUE(audit.AddsUp());
    EXPECT_EQ(audit.paidFen, 812);
    EXPECT_EQ(audit.grantedFen, 12 * 10'000);
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

// A target emptied between the draw of the list and the attempt: no success worth nothing, and the
// attempt and its decided outcome stay for another target.
TEST(RobStore, AnEmptiedTargetIsNoSuccessAndSpendsNoAttempt)
{
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / ("mahjong-rob-empty-" + std::to_string(getpid()) + ".db"))
            .string();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    {
        constexpr int64_t kNow = 1'800'000'000'000;
        SqliteDatabase db(path);
        mahjong::server::RedStore red(db);
        mahjong::server::RobStore rob(db, kNow);
        const int64_t robber = red.Login({"robber", "pkg"}, {}, kNow).id;
        const int64_t target = red.Login({"target", "pkg"}, {}, kNow).id;
        db.Run("UPDATE players SET balance_fen = 500 WHERE id = ?1", {target});
        const auto status = rob.Look({"robber", robber}, kNow);
        const auto offer =
            db.Query("SELECT id FROM rob_offers WHERE player_id = ?1 AND target_id = ?2", {robber, target});
        ASSERT_EQ(offer.size(), 1u);
        const int64_t robId = Database::Int(offer[0], 0);
        db.Run("UPDATE players SET balance_fen = 0 WHERE id = ?1", {target});
        db.Run("UPDATE rob_players SET pending_outcome = 1 WHERE player_id = ?1", {robber});

        const auto tried = rob.Trigger({"robber", robber}, robId, kNow);
        EXPECT_FALSE(tried.success);
        EXPECT_EQ(tried.amountFen, 0);
        EXPECT_EQ(tried.status.attemptsLeft, status.attemptsLeft);
        EXPECT_EQ(tried.status.todaySuccesses, 0);
        EXPECT_TRUE(db.Query("SELECT 1 FROM rob_attempts", {}).empty());
        for (const auto& t : tried.status.targets) {
            if (t.robId == robId) {
                EXPECT_EQ(t.state, 1);
            }
        }
        // The outcome decided before is still the one of the next attempt.
        EXPECT_TRUE(rob.Result({"robber", robber}, kNow));
        EXPECT_THROW(rob.Trigger({"robber", robber}, robId, kNow), mahjong::server::RobRefusal);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

}  // namespace
