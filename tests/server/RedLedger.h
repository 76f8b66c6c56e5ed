#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "PostgresDatabase.h"

namespace mahjong::testing {

// The red-packet tables of the server's SQLite file, summed up by the test itself (independently of
// the server's code): what a request changed, and whether the money still adds up.
struct RedAudit {
    int64_t players = 0;
    int64_t packets = 0;  // offered, opened or not
    int64_t openedPackets = 0;
    int64_t paidFen = 0;  // what the opened packets hold
    int64_t withdrawals = 0;
    int64_t withdrawnFen = 0;
    int64_t ledgerRows = 0;
    int64_t ledgerFen = 0;   // sum of every ledger delta
    int64_t balanceFen = 0;  // sum of every balance
    int64_t negativeBalances = 0;
    int64_t playersOffLedger = 0;  // players whose ledger deltas do not add up to their balance
    int64_t packetsOffLedger = 0;  // opened packets without exactly one ledger row, or a waiting one with any
    int64_t grantedFen = 0;        // what the house gave its own accounts
    int64_t grantsOffLedger = 0;   // grants without exactly their one ledger row, or grant rows without a grant
    int64_t robAttempts = 0;
    int64_t robbedFen = 0;      // moved by successful robs
    int64_t robsOffLedger = 0;  // robs without their two matching rows (target -, robber +), or rows without a rob
    int64_t robOffers = 0;
    int64_t robPending = 0;  // outcomes decided and not yet used

    bool operator==(const RedAudit&) const = default;

    // True when every balance is its ledger, no balance is negative, every payment and grant is booked
    // once, every rob has its rows on both sides, and the balances add up to what the house paid out
    // (packets and grants) minus what was withdrawn.
    bool AddsUp() const
    {
        return negativeBalances == 0 && playersOffLedger == 0 && packetsOffLedger == 0 && ledgerFen == balanceFen &&
               grantsOffLedger == 0 && robsOffLedger == 0 && ledgerFen == paidFen + grantedFen - withdrawnFen;
    }
};

inline int64_t QueryInt(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    int64_t value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

// The figures, each read by `q` (one SQL text that either database answers with one integer).
template <typename Scalar>
RedAudit SumUpRed(Scalar&& q)
{
    RedAudit audit;
    audit.players = q("SELECT COUNT(*) FROM players");
    audit.packets = q("SELECT COUNT(*) FROM red_packets");
    audit.openedPackets = q("SELECT COUNT(*) FROM red_packets WHERE opened_at IS NOT NULL");
    audit.paidFen = q("SELECT COALESCE(SUM(amount_fen), 0) FROM red_packets WHERE opened_at IS NOT NULL");
    audit.withdrawals = q("SELECT COUNT(*) FROM withdrawals");
    audit.withdrawnFen = q("SELECT COALESCE(SUM(amount_fen), 0) FROM withdrawals");
    audit.ledgerRows = q("SELECT COUNT(*) FROM ledger");
    audit.ledgerFen = q("SELECT COALESCE(SUM(delta_fen), 0) FROM ledger");
    audit.balanceFen = q("SELECT COALESCE(SUM(balance_fen), 0) FROM players");
    audit.negativeBalances = q("SELECT COUNT(*) FROM players WHERE balance_fen < 0");
    audit.playersOffLedger =
        q("SELECT COUNT(*) FROM players p WHERE p.balance_fen <>"
          " (SELECT COALESCE(SUM(delta_fen), 0) FROM ledger l WHERE l.player_id = p.id)");
    audit.packetsOffLedger =
        q("SELECT COUNT(*) FROM red_packets r LEFT JOIN (SELECT packet_id, COUNT(*) AS n"
          " FROM ledger WHERE packet_id IS NOT NULL GROUP BY packet_id) l"
          " ON l.packet_id = r.id"
          " WHERE COALESCE(l.n, 0) <> (CASE WHEN r.opened_at IS NULL THEN 0 ELSE 1 END)");
    audit.grantedFen = q("SELECT COALESCE(SUM(amount_fen), 0) FROM house_grants");
    audit.grantsOffLedger =
        q("SELECT (SELECT COUNT(*) FROM house_grants g WHERE (SELECT COUNT(*) FROM ledger l WHERE l.grant_id = g.id"
          " AND l.player_id = g.player_id AND l.delta_fen = g.amount_fen AND l.reason = 'grant') <> 1)"
          " + (SELECT COUNT(*) FROM ledger WHERE reason = 'grant' AND grant_id NOT IN (SELECT id FROM house_grants))");
    audit.robAttempts = q("SELECT COUNT(*) FROM rob_attempts");
    audit.robbedFen = q("SELECT COALESCE(SUM(amount_fen), 0) FROM rob_attempts");
    audit.robsOffLedger =
        q("SELECT (SELECT COUNT(*) FROM rob_attempts a WHERE"
          " (SELECT COUNT(*) FROM ledger l WHERE l.rob_id = a.id) <> (CASE WHEN a.amount_fen > 0 THEN 2 ELSE 0 END)"
          " OR (a.amount_fen > 0 AND NOT EXISTS (SELECT 1 FROM ledger l WHERE l.rob_id = a.id AND l.reason = 'rob'"
          " AND l.player_id = a.target_id AND l.delta_fen = -a.amount_fen))"
          " OR (a.amount_fen > 0 AND NOT EXISTS (SELECT 1 FROM ledger l WHERE l.rob_id = a.id AND l.reason = 'rob'"
          " AND l.player_id = a.player_id AND l.delta_fen = a.amount_fen)))"
          " + (SELECT COUNT(*) FROM ledger WHERE reason = 'rob' AND rob_id NOT IN (SELECT id FROM rob_attempts))");
    audit.robOffers = q("SELECT COUNT(*) FROM rob_offers");
    audit.robPending = q("SELECT COUNT(*) FROM rob_players WHERE pending_outcome IS NOT NULL");
    return audit;
}

// The audit of the database at `where`: an SQLite file, or a postgresql:// address.
inline RedAudit AuditRed(const std::string& where)
{
    if (server::Database::IsUrl(where)) {
        RedAudit audit;
        try {
            server::PostgresDatabase db(where, 1);
            // One transaction, so the figures come from a single moment.
            db.Transaction([&] {
                audit = SumUpRed([&](const char* sql) {
                    const auto rows = db.Query(sql, {});
                    return rows.empty() ? int64_t{-1} : server::Database::Int(rows[0], 0);
                });
            });
        } catch (const std::exception&) {
            audit.negativeBalances = -1;
        }
        return audit;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(where.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        RedAudit audit;
        audit.negativeBalances = -1;
        return audit;
    }
    sqlite3_busy_timeout(db, 5000);
    // One read transaction, so the figures come from a single moment.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const RedAudit audit = SumUpRed([&](const char* sql) { return QueryInt(db, sql); });
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return audit;
}

}  // namespace mahjong::testing
