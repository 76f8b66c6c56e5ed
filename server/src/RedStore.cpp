/*
 * Keeps players, packets, withdrawals and the ledger in the database, one transaction per
 * operation. The constructor brings the tables up to date, and each public operation then starts
 * with Find, which yields the player's id, balance and waiting packet and registers an unknown
 * device. Ask creates a waiting packet, Open turns it into balance, and Withdraw takes balance out
 * again; the last two also write the ledger row holding the new balance. Each transaction body
 * resets its result first, so running the body again would carry nothing over from an earlier
 * attempt.
 */
#include "RedStore.h"

#include <random>
#include <stdexcept>

#include <fmt/format.h>

#include "RedPolicy.h"

namespace mahjong::server {

namespace {

// A rob moves money between two players (two rows, one rob_id); a grant is the house giving one of
// its own accounts a balance.
constexpr const char* kLedgerSchema =
    "CREATE TABLE IF NOT EXISTS ledger ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " player_id INTEGER NOT NULL REFERENCES players(id),"
    " delta_fen INTEGER NOT NULL CHECK (delta_fen <> 0),"
    " balance_after_fen INTEGER NOT NULL CHECK (balance_after_fen >= 0),"
    " reason TEXT NOT NULL CHECK (reason IN ('packet', 'withdrawal', 'rob', 'grant')),"
    " packet_id INTEGER REFERENCES red_packets(id),"
    " withdrawal_id INTEGER REFERENCES withdrawals(id),"
    " rob_id INTEGER,"    // rob_attempts(id)
    " grant_id INTEGER,"  // house_grants(id)
    " created_at INTEGER NOT NULL)";

// Run in order at every start, so an index must come after its table. IF NOT EXISTS makes the
// repeat harmless, but it also means that a column or CHECK edited here does not reach a table
// that already exists; such a change needs its own step in Upgrade.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS players ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " device_udid TEXT NOT NULL UNIQUE,"
    " game_package TEXT NOT NULL,"
    " balance_fen INTEGER NOT NULL DEFAULT 0 CHECK (balance_fen >= 0),"
    " created_at INTEGER NOT NULL,"  // Unix ms, as are all times below
    " last_login_at INTEGER,"
    " device TEXT NOT NULL DEFAULT '',"
    " device_idfa TEXT NOT NULL DEFAULT '',"
    " app_version TEXT NOT NULL DEFAULT '',"
    " login_udid TEXT NOT NULL DEFAULT '',"
    " login_package TEXT NOT NULL DEFAULT '',"
    " real_game_package TEXT NOT NULL DEFAULT '',"
    " is_house INTEGER NOT NULL DEFAULT 0)",  // 1: a made-up player of the house, the rob side's

    "CREATE TABLE IF NOT EXISTS red_packets ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " player_id INTEGER NOT NULL REFERENCES players(id),"
    " seq INTEGER NOT NULL,"  // 1 for the player's first packet
    " offered_at INTEGER NOT NULL,"
    " offered_day INTEGER NOT NULL,"  // days since 1970-01-01, China Standard Time
    " opened_at INTEGER,"             // NULL while the packet waits
    " amount_fen INTEGER CHECK (amount_fen IS NULL OR amount_fen > 0),"
    " UNIQUE (player_id, seq))",
    // At most one waiting packet per player.
    "CREATE UNIQUE INDEX IF NOT EXISTS red_packets_waiting ON red_packets(player_id) WHERE opened_at IS NULL",
    "CREATE INDEX IF NOT EXISTS red_packets_day ON red_packets(player_id, offered_day)",

    // The personal details of a withdrawal are kept here and nowhere else.
    "CREATE TABLE IF NOT EXISTS withdrawals ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " player_id INTEGER NOT NULL REFERENCES players(id),"
    " uuid TEXT NOT NULL UNIQUE,"
    " amount_fen INTEGER NOT NULL CHECK (amount_fen > 0),"
    " real_name TEXT NOT NULL,"
    " pay_account TEXT NOT NULL,"
    " phone TEXT NOT NULL,"
    " created_at INTEGER NOT NULL,"
    " status TEXT NOT NULL DEFAULT 'pending')",
    "CREATE INDEX IF NOT EXISTS withdrawals_player ON withdrawals(player_id, id)",
    "CREATE INDEX IF NOT EXISTS withdrawals_account ON withdrawals(pay_account, created_at)",
    // Each payment account belongs to the device (player) that first withdrew to it.
    "CREATE TABLE IF NOT EXISTS pay_accounts ("
    " pay_account TEXT PRIMARY KEY,"
    " player_id INTEGER NOT NULL REFERENCES players(id),"
    " created_at INTEGER NOT NULL)",

    // Every change of a balance, signed; per player the deltas add up to the balance.
    kLedgerSchema,
    "CREATE INDEX IF NOT EXISTS ledger_player ON ledger(player_id)",
};

// A random (version 4) uuid in the usual 8-4-4-4-12 lowercase form.
std::string NewUuid()
{
    // One generator per thread, seeded on first use, so concurrent requests share no generator
    // state and need no lock.
    thread_local std::mt19937_64 random{std::random_device{}()};
    // The masks clear and then set the fixed bits: the third group starts with 4 (the version),
    // and the top two bits of `low` become 10 (the variant), so the fourth group starts with 8, 9,
    // a or b.
    const uint64_t high = (random() & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;
    const uint64_t low = (random() & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
    // `high` supplies 32, 16 and 16 bits and `low` supplies 16 and 48. The zero padding keeps the
    // text at 36 characters when a part has leading zeros.
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF, high & 0xFFFF,
                       low >> 48, low & 0xFFFFFFFFFFFFULL);
}

}  // namespace

RedStore::RedStore(Database& db) : RedStore(db, Limits{}) {}

// Only a reference to `db` is kept, so the database must outlive the store. The limits are copied
// and stay fixed for the store's lifetime.
RedStore::RedStore(Database& db, Limits limits) : db_(db), limits_(limits)
{
    // The tables come first because the steps after this read players, ledger and pay_accounts. On
    // a new file they already have the current shape, and Upgrade changes nothing.
    for (const char* sql : kSchema) db_.Execute(sql);
    Upgrade();
    // Withdrawals from before accounts were bound: each account goes to the device that used it first.
    db_.Transaction([&] {
        // A single bound account is enough to skip the copy, so it does its work at most once;
        // from then on Withdraw adds the bindings.
        if (!db_.Query("SELECT 1 FROM pay_accounts LIMIT 1", {}).empty()) return;
        // The lowest withdrawal id picks exactly one row per account, as the primary key of
        // pay_accounts requires. If withdrawal 3 of player 7 and withdrawal 5 of player 9 name the
        // same account, it goes to player 7.
        db_.Run(
            "INSERT INTO pay_accounts (pay_account, player_id, created_at) SELECT w.pay_account, w.player_id,"
            " w.created_at FROM withdrawals w WHERE w.id = (SELECT MIN(x.id) FROM withdrawals x"
            " WHERE x.pay_account = w.pay_account)",
            {});
    });
}

// A file written before rob existed: players get their house flag, and the ledger is copied row by
// row into the table that also takes rob and grant rows (its reasons are fixed by a CHECK clause).
void RedStore::Upgrade()
{
    // A PostgreSQL database was never written by a server from before rob.
    if (db_.Dialect() != Database::Kind::Sqlite) return;
    // SQLite has no IF NOT EXISTS for ADD COLUMN, and adding the column twice is an error, so the
    // column list is searched first.
    bool hasHouseFlag = false;
    for (const auto& row : db_.Query("SELECT name FROM pragma_table_info('players')", {}))
        hasHouseFlag = hasHouseFlag || Database::Text(row, 0) == "is_house";
    // SQLite accepts a NOT NULL column on a filled table only with a default; here it marks all
    // existing players as not of the house.
    if (!hasHouseFlag) db_.Execute("ALTER TABLE players ADD COLUMN is_house INTEGER NOT NULL DEFAULT 0");
    // sqlite_master holds the text the table was created with, CHECK clause included. The quoted
    // 'rob' is found only where the clause allows that reason; the column name rob_id does not
    // match it.
    const auto ledger = db_.Query("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'ledger'", {});
    if (ledger.empty() || Database::Text(ledger[0], 0).find("'rob'") != std::string::npos) return;
    std::string next = kLedgerSchema;
    // Swaps the six letters of the table name and leaves the rest, giving "ledger_next (...". Both
    // tables thus come from the one schema text and cannot drift apart.
    next.replace(next.find("ledger ("), 6, "ledger_next");
    // IMMEDIATE takes SQLite's write lock at once, so no other connection can add a ledger row
    // between the copy and the drop.
    db_.Execute("BEGIN IMMEDIATE");
    try {
        // Ids are copied so that rows keep their identity and order, while rob_id and grant_id
        // stay NULL. Dropping the old table drops its index too, hence the CREATE INDEX after the
        // rename.
        db_.Execute(
            next +
            "; INSERT INTO ledger_next (id, player_id, delta_fen, balance_after_fen, reason, packet_id,"
            " withdrawal_id, created_at) SELECT id, player_id, delta_fen, balance_after_fen, reason, packet_id,"
            " withdrawal_id, created_at FROM ledger; DROP TABLE ledger; ALTER TABLE ledger_next RENAME TO ledger;"
            " CREATE INDEX IF NOT EXISTS ledger_player ON ledger(player_id)");
        db_.Execute("COMMIT");
    } catch (...) {
        // Undoes the half-made copy, leaving the old ledger in place. The error then leaves the
        // constructor, so no store exists on a ledger that was not upgraded.
        db_.Execute("ROLLBACK");
        throw;
    }
}

// The LEFT JOIN keeps a player who has no waiting packet, and the unique index on waiting packets
// limits the result to one row. Callers take a waitingPacketId of 0 to mean that none waits.
RedStore::Player RedStore::Find(const Device& device, int64_t nowMs)
{
    // The player's row stays locked until the change commits: the changes of one player take turns.
    const auto rows = db_.Query(
        "SELECT p.id, p.balance_fen, r.id, r.seq FROM players p"
        " LEFT JOIN red_packets r ON r.player_id = p.id AND r.opened_at IS NULL WHERE p.device_udid = ?1" +
            db_.LockRowsOf("p"),
        {device.udid});
    if (rows.empty()) {
        Player fresh;
        // The defaults of `Player` already match the new row: balance 0 and no packet. The package
        // name is written only here, so a later request with another package leaves it unchanged.
        fresh.id =
            db_.Insert("INSERT INTO players (device_udid, game_package, created_at) VALUES (?1, ?2, ?3) RETURNING id",
                       {device.udid, device.gamePackage, nowMs});
        return fresh;
    }
    // Filled by position: the SELECT's columns and the fields of `Player` must keep the same
    // order.
    return {Database::Int(rows[0], 0), Database::Int(rows[0], 1), Database::Int(rows[0], 2), Database::Int(rows[0], 3)};
}

// Counts waiting and opened packets alike, by the day they were offered.
int64_t RedStore::OffersOnDay(int64_t playerId, int64_t day)
{
    return Count("SELECT COUNT(*) FROM red_packets WHERE player_id = ?1 AND offered_day = ?2", {playerId, day});
}

int64_t RedStore::Count(const char* sql, const std::vector<Database::Value>& params)
{
    // Taking row 0 unchecked holds only for a COUNT(*) without GROUP BY, which answers one row
    // even when nothing matches.
    return Database::Int(db_.Query(sql, params)[0], 0);
}

RedStore::PlayerState RedStore::Login(const Device& device, const LoginInfo& info, int64_t nowMs)
{
    PlayerState state;
    db_.Transaction([&] {
        state = {};
        const Player player = Find(device, nowMs);
        state.id = player.id;
        state.balanceFen = player.balanceFen;
        state.hasPacket = player.waitingPacketId != 0;
        // The device id in the body goes to login_udid, apart from device_udid, which comes from
        // the headers and identifies the player. A body naming another device therefore cannot
        // switch players.
        db_.RunLater(
            "UPDATE players SET last_login_at = ?2, device = ?3, device_idfa = ?4, app_version = ?5,"
            " login_udid = ?6, login_package = ?7, real_game_package = ?8 WHERE id = ?1",
            {state.id, nowMs, info.device, info.deviceIdfa, info.appVersion, info.deviceUdid, info.gamePackage,
             info.realGamePackage});
    });
    return state;
}

bool RedStore::Ask(const Device& device, int64_t nowMs)
{
    bool has = false;
    db_.Transaction([&] {
        has = false;
        const Player player = Find(device, nowMs);
        // A waiting packet answers yes before the interval and the cap are looked at. Asking again
        // neither adds a packet nor runs into the one-waiting-packet index.
        if (player.waitingPacketId != 0) {
            has = true;
            return;
        }
        const int64_t day = RedPolicy::DayOf(nowMs);
        // The last packet and today's count, both through an index, so an ask costs the same however long
        // the player's history.
        const auto last = db_.Query(
            "SELECT seq, offered_at, (SELECT COUNT(*) FROM red_packets d WHERE d.player_id = ?1 AND d.offered_day = ?2)"
            " FROM red_packets WHERE player_id = ?1 ORDER BY seq DESC LIMIT 1",
            {player.id, day});
        if (!last.empty()) {
            // Measured from the last offer, not from its opening: after an offer at 0 ms, an ask
            // at 29,999 ms is refused and one at 30,000 ms goes on to the cap.
            if (nowMs - Database::Int(last[0], 1) < RedPolicy::kOfferIntervalMs) return;
            // With 49 offers today the fiftieth is still made; with 50 the answer is no until the
            // day number changes.
            if (Database::Int(last[0], 2) >= RedPolicy::kDailyOfferCap) return;
        }
        // The sequence runs on across days and never restarts, so the large first share is drawn
        // once per player.
        const int64_t seq = last.empty() ? 1 : Database::Int(last[0], 0) + 1;
        db_.RunLater("INSERT INTO red_packets (player_id, seq, offered_at, offered_day) VALUES (?1, ?2, ?3, ?4)",
                     {player.id, seq, nowMs, day});
        has = true;
    });
    return has;
}

RedStore::OpenResult RedStore::Open(const Device& device, int64_t nowMs)
{
    OpenResult result;
    db_.Transaction([&] {
        result = {};
        const Player player = Find(device, nowMs);
        const int64_t id = player.id;
        result.balanceFen = player.balanceFen;
        if (player.waitingPacketId != 0) {
            const int64_t packetId = player.waitingPacketId;
            // With the default threshold of 3000 fen, a first packet at balance 0 holds 750 to
            // 1050 fen (250 to 350 per mille). A later one at balance 1000 takes 30 to 60 per
            // mille of the missing 2000, so 60 to 120 fen.
            const int64_t amount = RedPolicy::PacketFen(id, player.waitingSeq, result.balanceFen, limits_.thresholdFen);
            // The opened_at condition matches no row if the packet was opened already, where one
            // changed row is expected; this keeps a packet from being paid twice.
            db_.RunLater("UPDATE red_packets SET opened_at = ?2, amount_fen = ?3 WHERE id = ?1 AND opened_at IS NULL",
                         {packetId, nowMs, amount}, 1, "red-packet store: waiting packet was opened twice");
            db_.RunLater("UPDATE players SET balance_fen = balance_fen + ?2 WHERE id = ?1", {id, amount});
            result.balanceFen += amount;
            // The balance was raised just above, so the row records the balance after the packet,
            // as balance_after_fen demands.
            db_.RunLater(
                "INSERT INTO ledger (player_id, delta_fen, balance_after_fen, reason, packet_id, created_at)"
                " VALUES (?1, ?2, ?3, 'packet', ?4, ?5)",
                {id, amount, result.balanceFen, packetId, nowMs});
            result.amountFen = amount;
            result.paid = true;
        } else {
            // Nothing waits, so the amount of the newest opened packet is repeated with `paid`
            // left false; a player without one gets 0.
            const auto last = db_.Query(
                "SELECT amount_fen FROM red_packets WHERE player_id = ?1 AND opened_at IS"
                " NOT NULL ORDER BY seq DESC LIMIT 1",
                {id});
            if (!last.empty()) result.amountFen = Database::Int(last[0], 0);
        }
        // Goes by the day of offering: a packet offered before midnight and opened after it does
        // not count towards the new day.
        result.capReached = OffersOnDay(id, RedPolicy::DayOf(nowMs)) >= RedPolicy::kDailyOfferCap;
    });
    return result;
}

RedStore::WithdrawalResult RedStore::Withdraw(const Device& device, const WithdrawalRequest& request, int64_t nowMs)
{
    WithdrawalResult result;
    db_.Transaction([&] {
        result = {};
        const Player player = Find(device, nowMs);
        const int64_t id = player.id;
        result.balanceFen = player.balanceFen;
        // Must come before the refusals: the first request has already lowered the balance and
        // used up a daily withdrawal, so a re-send would otherwise be refused. All details must
        // match, and BETWEEN includes both ends, so a gap of exactly 60,000 ms still counts as a
        // repeat.
        const auto repeat = db_.Query(
            "SELECT uuid FROM withdrawals WHERE player_id = ?1 AND amount_fen = ?2 AND pay_account = ?3 AND phone = ?4"
            " AND real_name = ?5 AND created_at BETWEEN ?6 AND ?7 ORDER BY id DESC LIMIT 1",
            {id, request.amountFen, request.payAccount, request.phone, request.realName,
             nowMs - RedPolicy::kRepeatWithdrawalMs, nowMs});
        if (!repeat.empty()) {
            result.accepted = result.repeated = true;
            result.uuid = Database::Text(repeat[0], 0);
            return;
        }
        const auto owner = db_.Query("SELECT player_id FROM pay_accounts WHERE pay_account = ?1", {request.payAccount});
        // Midnight in China Standard Time is 16:00 UTC of the day before, which is when the daily
        // counts start afresh.
        const int64_t dayStart = RedPolicy::DayStartMs(RedPolicy::DayOf(nowMs));
        // The first failing test names the refusal: 2000 fen asked from a balance of 500 is
        // BelowThreshold under the default limits, not NotCovered. An amount equal to the
        // threshold or to the balance passes that test.
        if (request.amountFen < limits_.thresholdFen)
            result.refusal = Refusal::BelowThreshold;
        else if (result.balanceFen < request.amountFen)
            result.refusal = Refusal::NotCovered;
        else if (!owner.empty() && Database::Int(owner[0], 0) != id)
            result.refusal = Refusal::AccountTaken;
        else if (Count("SELECT COUNT(*) FROM withdrawals WHERE player_id = ?1 AND created_at >= ?2", {id, dayStart}) >=
                     limits_.withdrawalsPerDevice ||
                 Count("SELECT COUNT(*) FROM withdrawals WHERE pay_account = ?1 AND created_at >= ?2",
                       {request.payAccount, dayStart}) >= limits_.withdrawalsPerAccount)
            result.refusal = Refusal::DailyLimit;
        if (result.refusal != Refusal::None) return;
        // Nothing below needs an answer before the commit: the ledger row finds its withdrawal by uuid.
        if (owner.empty())
            db_.RunLater("INSERT INTO pay_accounts (pay_account, player_id, created_at) VALUES (?1, ?2, ?3)",
                         {request.payAccount, id, nowMs});
        result.uuid = NewUuid();
        db_.RunLater(
            "INSERT INTO withdrawals (player_id, uuid, amount_fen, real_name, pay_account, phone, created_at)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
            {id, result.uuid, request.amountFen, request.realName, request.payAccount, request.phone, nowMs});
        // The condition on the balance repeats the check above inside the update itself, so the
        // balance cannot go below zero even if it had changed since it was read.
        db_.RunLater("UPDATE players SET balance_fen = balance_fen - ?2 WHERE id = ?1 AND balance_fen >= ?2",
                     {id, request.amountFen}, 1, "red-packet store: balance changed under a withdrawal");
        result.balanceFen -= request.amountFen;
        // Has to follow the insert into withdrawals: without that row the subselect gives NULL,
        // which the nullable withdrawal_id would accept silently.
        db_.RunLater(
            "INSERT INTO ledger (player_id, delta_fen, balance_after_fen, reason, withdrawal_id, created_at)"
            " VALUES (?1, ?2, ?3, 'withdrawal', (SELECT id FROM withdrawals WHERE uuid = ?4), ?5)",
            {id, -request.amountFen, result.balanceFen, result.uuid, nowMs});
        result.accepted = true;
    });
    return result;
}

RedStore::CashRecord RedStore::LastWithdrawal(const Device& device, int64_t nowMs)
{
    CashRecord record;
    db_.Transaction([&] {
        record = {};
        // Even this lookup registers an unknown device, which then has no withdrawal and gets a
        // record with `exists` false.
        const int64_t id = Find(device, nowMs).id;
        const auto rows = db_.Query(
            "SELECT uuid, amount_fen, created_at FROM withdrawals WHERE player_id = ?1 ORDER BY id DESC LIMIT 1", {id});
        if (rows.empty()) return;
        record.exists = true;
        record.uuid = Database::Text(rows[0], 0);
        record.amountFen = Database::Int(rows[0], 1);
        record.createdAtMs = Database::Int(rows[0], 2);
    });
    return record;
}

}  // namespace mahjong::server
