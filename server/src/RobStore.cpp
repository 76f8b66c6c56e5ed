/*
 * Runs the rob feature on the database: each request is one transaction that first loads the
 * caller's day, then checks or changes it and answers from it. Look and Change offer a numbered
 * list of targets, Result decides an outcome and stores it, and Trigger spends that outcome on one
 * offer of the current list and moves the money. Add buys further attempts. Writes whose answer is
 * not needed go through RunLater, and the code relies on them taking effect in order and before
 * any later query. Every balance change is paired with a ledger row in the same transaction.
 */
#include "RobStore.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "RedPolicy.h"
#include "RobPolicy.h"

namespace mahjong::server {

namespace {

// Run in order at each start; IF NOT EXISTS makes repeats harmless. The players table must exist
// first, since two indexes are built on it. An offer's state is 3 while open, 2 after a successful
// rob, and 1 after a failed one or when the target turned out to be empty. A null pending_outcome
// means that nothing has been decided. UNIQUE on offer_id lets the database itself reject a second
// attempt on the same offer.
constexpr const char* kSchema[] = {
    // A player's rob counters; `day` is the day they count for (reset on the first request of a new one).
    "CREATE TABLE IF NOT EXISTS rob_players ("
    " player_id INTEGER PRIMARY KEY REFERENCES players(id),"
    " day INTEGER NOT NULL,"
    " used INTEGER NOT NULL DEFAULT 0,"
    " bought INTEGER NOT NULL DEFAULT 0,"
    " successes INTEGER NOT NULL DEFAULT 0,"
    " total_successes INTEGER NOT NULL DEFAULT 0,"
    " last_add_at INTEGER,"                 // Unix ms of the last attempt bought
    " list_no INTEGER NOT NULL DEFAULT 0,"  // the current list; 0 before the first
    " pending_outcome INTEGER CHECK (pending_outcome IS NULL OR pending_outcome IN (0, 1)))",

    // The targets offered to a player, list by list; the id is the robID the game sends back.
    "CREATE TABLE IF NOT EXISTS rob_offers ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " player_id INTEGER NOT NULL REFERENCES players(id),"
    " list_no INTEGER NOT NULL,"
    " target_id INTEGER NOT NULL REFERENCES players(id),"
    " money_fen INTEGER NOT NULL CHECK (money_fen > 0),"
    " state INTEGER NOT NULL DEFAULT 3 CHECK (state IN (1, 2, 3)),"
    " created_at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS rob_offers_list ON rob_offers(player_id, list_no)",

    // Every attempt, at most one per offer; the history of both the robber and the target.
    "CREATE TABLE IF NOT EXISTS rob_attempts ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " player_id INTEGER NOT NULL REFERENCES players(id),"
    " target_id INTEGER NOT NULL REFERENCES players(id),"
    " offer_id INTEGER NOT NULL UNIQUE REFERENCES rob_offers(id),"
    " success INTEGER NOT NULL CHECK (success IN (0, 1)),"
    " amount_fen INTEGER NOT NULL CHECK (amount_fen >= 0 AND (success = 1 OR amount_fen = 0)),"
    " created_at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS rob_attempts_player ON rob_attempts(player_id, id)",
    "CREATE INDEX IF NOT EXISTS rob_attempts_target ON rob_attempts(target_id, id)",

    // What the house gave its own accounts; with the opened packets, all the money that ever came in.
    // Who can be drawn as a target: real players with a balance, and the house accounts. Both lookups
    // walk only these rows, however many players hold nothing.
    "CREATE INDEX IF NOT EXISTS players_robbable ON players(id) WHERE is_house = 0 AND balance_fen >= 100",
    "CREATE INDEX IF NOT EXISTS players_house ON players(id) WHERE is_house = 1",

    "CREATE TABLE IF NOT EXISTS house_grants ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " player_id INTEGER NOT NULL REFERENCES players(id),"
    " amount_fen INTEGER NOT NULL CHECK (amount_fen > 0),"
    " created_at INTEGER NOT NULL)",
};

// One generator per thread, seeded once, so drawing needs no lock.
std::mt19937_64& Random()
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    return random;
}

// Both ends are included.
int64_t Draw(int64_t lo, int64_t hi)
{
    return std::uniform_int_distribution<int64_t>(lo, hi)(Random());
}

}  // namespace

RobStore::RobStore(Database& db, int64_t nowMs) : db_(db)
{
    for (const char* sql : kSchema) db_.Execute(sql);
    // Counting, creating and granting share one transaction, so no house account is left without
    // its first balance.
    db_.Transaction([&] {
        // With 5 accounts present, house:6 to house:12 are added; with 12, nothing happens. The
        // numbering goes on from the count, so it relies on house accounts never being deleted.
        const int64_t have = Database::Int(db_.Query("SELECT COUNT(*) FROM players WHERE is_house = 1", {})[0], 0);
        for (int64_t n = have + 1; n <= RobPolicy::kHouseAccounts; ++n) {
            // The prefix is refused in a request's deviceudid, so no device can act as a house account.
            const int64_t id = db_.Insert(
                "INSERT INTO players (device_udid, game_package, created_at, is_house) VALUES (?1, 'house', ?2, 1)"
                " RETURNING id",
                {fmt::format("house:{}", n), nowMs});
            Grant(id, RobPolicy::kHouseGrantFen, nowMs);
        }
    });
}

std::string RobStore::UserName(int64_t playerId)
{
    // A fixed scramble of the id, so names look alike for real players and house accounts.
    uint64_t x = static_cast<uint64_t>(playerId) * 0x9E3779B97F4A7C15ULL;
    // Folds high bits into the low ones. The remainder lies in 0 to 899999, so the number has
    // exactly six digits, 100000 to 999999. Two ids can share a name, so it is for display and
    // cannot identify a player.
    x ^= x >> 29;
    return fmt::format("玩家{:06d}", 100000 + x % 900000);
}

// Must run inside the caller's transaction, so that grant, balance and ledger row are stored
// together. The grant goes in first because the ledger row needs its id.
void RobStore::Grant(int64_t playerId, int64_t amountFen, int64_t nowMs)
{
    const int64_t grantId =
        db_.Insert("INSERT INTO house_grants (player_id, amount_fen, created_at) VALUES (?1, ?2, ?3) RETURNING id",
                   {playerId, amountFen, nowMs});
    // The player must exist, since the first row is taken unchecked. The balance returned is the
    // one after the grant: 1500 plus 10000 gives 11500, which the ledger records.
    const int64_t after =
        Database::Int(db_.Query("UPDATE players SET balance_fen = balance_fen + ?2 WHERE id = ?1 RETURNING balance_fen",
                                {playerId, amountFen})[0],
                      0);
    db_.RunLater(
        "INSERT INTO ledger (player_id, delta_fen, balance_after_fen, reason, grant_id, created_at)"
        " VALUES (?1, ?2, ?3, 'grant', ?4, ?5)",
        {playerId, amountFen, after, grantId, nowMs});
}

// First step of every request, and it must be called inside the transaction. It may write as well
// as read, by creating or resetting the counters, so even History depends on that. The LEFT JOIN
// also finds a player who has no counters yet, and -1 stands for "never bought" and "nothing
// pending".
RobStore::Day RobStore::LoadDay(const Caller& caller, int64_t nowMs)
{
    // The player's row stays locked until the change commits: the changes of one player take turns.
    const auto rows = db_.Query(
        "SELECT p.id, p.balance_fen, r.player_id, r.day, r.used, r.bought, r.successes, r.total_successes,"
        " COALESCE(r.last_add_at, -1), r.list_no, COALESCE(r.pending_outcome, -1) FROM players p"
        " LEFT JOIN rob_players r ON r.player_id = p.id WHERE p.device_udid = ?1 AND p.is_house = 0" +
            db_.LockRowsOf("p"),
        {caller.udid});
    if (rows.empty()) throw RobRefusal("unknown user: this device has not logged in");
    const auto& row = rows[0];
    Day day;
    day.playerId = Database::Int(row, 0);
    // The device and the user id must name the same player; knowing another player's id is not
    // enough.
    if (day.playerId != caller.userId) throw RobRefusal("userID does not belong to this device");
    day.balanceFen = Database::Int(row, 1);
    const int64_t playerId = day.playerId;
    const int64_t today = RedPolicy::DayOf(nowMs);
    // A missing counter row shows up as player id 0, which no real row has as AUTOINCREMENT-style
    // ids start at 1; the rest of Day then keeps its defaults.
    if (Database::Int(row, 2) == 0) {  // no rob counters yet
        db_.RunLater("INSERT INTO rob_players (player_id, day) VALUES (?1, ?2)", {playerId, today});
        return day;
    }
    // These four outlive the day. An outcome decided just before midnight can still be triggered
    // after it, and the cooldown keeps running.
    day.totalSuccesses = Database::Int(row, 7);
    day.lastAddAt = Database::Int(row, 8);
    day.listNo = Database::Int(row, 9);
    day.pending = Database::Int(row, 10);
    // Any other stored day resets the three daily counters, here by leaving their defaults in
    // place and in the table by the update below.
    if (Database::Int(row, 3) == today) {
        day.used = Database::Int(row, 4);
        day.bought = Database::Int(row, 5);
        day.successes = Database::Int(row, 6);
    } else {
        db_.RunLater("UPDATE rob_players SET day = ?2, used = 0, bought = 0, successes = 0 WHERE player_id = ?1",
                     {playerId, today});
    }
    return day;
}

// Returns closed rows too, so the caller can see what became of each target. Ordering by id keeps
// the shuffled order in which DrawList inserted them. List number 0 gives an empty result, as
// lists start at 1.
std::vector<RobStore::Target> RobStore::List(int64_t playerId, int64_t listNo)
{
    std::vector<Target> targets;
    for (const auto& row :
         db_.Query("SELECT id, money_fen, state, target_id FROM rob_offers WHERE player_id = ?1 AND list_no = ?2"
                   " ORDER BY id",
                   {playerId, listNo}))
        targets.push_back(
            {Database::Int(row, 0), Database::Int(row, 1), Database::Int(row, 2), UserName(Database::Int(row, 3))});
    return targets;
}

// Draws a new list and makes it the current one. `day` is changed in place, so the caller can read
// the list back under its new number.
void RobStore::DrawList(int64_t playerId, Day& day, int64_t nowMs)
{
    // Real players with a balance first, from a random place in the table onwards (wrapping round).
    std::vector<std::pair<int64_t, int64_t>> picked;  // id, balance
    const int64_t maxId = Database::Int(db_.Query("SELECT COALESCE(MAX(id), 0) FROM players", {})[0], 0);
    // With ids up to 100 and a start of 80, the first query reads from 80 upwards and the second
    // from the lowest id up to 79. The two ranges do not overlap, so no player is picked twice.
    const int64_t start = maxId > 0 ? Draw(1, maxId) : 1;
    // The balance is written out (kMinTargetBalanceFen) so that the lookup matches players_robbable.
    static_assert(RobPolicy::kMinTargetBalanceFen == 100);
    for (const char* sql : {"SELECT id, balance_fen FROM players WHERE id >= ?1 AND id <> ?2 AND is_house = 0"
                            " AND balance_fen >= 100 ORDER BY id LIMIT ?3",
                            "SELECT id, balance_fen FROM players WHERE id < ?1 AND id <> ?2 AND is_house = 0"
                            " AND balance_fen >= 100 ORDER BY id LIMIT ?3"}) {
        // The second query asks only for what the first left open: after 2 finds, for 3 more.
        const int64_t missing = RobPolicy::kTargetsPerList - static_cast<int64_t>(picked.size());
        if (missing <= 0) break;
        for (const auto& row : db_.Query(sql, {start, playerId, missing}))
            picked.emplace_back(Database::Int(row, 0), Database::Int(row, 1));
    }
    // House accounts for the rest, topped up first when they run low.
    const int64_t missing = RobPolicy::kTargetsPerList - static_cast<int64_t>(picked.size());
    // Real players are selected with is_house = 0, so these rows cannot repeat one already picked,
    // nor be the caller, whom LoadDay finds only among real players.
    if (missing > 0) {
        for (const auto& row : db_.Query(
                 "SELECT id, balance_fen FROM players WHERE is_house = 1 ORDER BY random() LIMIT ?1", {missing})) {
            int64_t id = Database::Int(row, 0), balance = Database::Int(row, 1);
            // Grant does not hand back the new balance, so the local copy is raised too; otherwise
            // the offer would be worked out from the old, low amount.
            if (balance < RobPolicy::kHouseLowFen) {
                Grant(id, RobPolicy::kHouseGrantFen, nowMs);
                balance += RobPolicy::kHouseGrantFen;
            }
            picked.emplace_back(id, balance);
        }
    }
    // Without the shuffle, real players would always stand ahead of the house accounts.
    std::shuffle(picked.begin(), picked.end(), Random());
    // Moving the number on retires the old list: Trigger accepts offers of the current list only,
    // even if older ones are still open.
    ++day.listNo;
    for (const auto& [id, balance] : picked) {
        // A balance of 5000 at a share of 30 gives 150 fen; 11500 at 50 would give 575 and is
        // capped at 300. The amount is fixed now, though Trigger may pay less if the target has
        // less by then.
        const int64_t money = RobPolicy::OfferFen(balance, Draw(RobPolicy::kOfferShareMin, RobPolicy::kOfferShareMax));
        db_.RunLater(
            "INSERT INTO rob_offers (player_id, list_no, target_id, money_fen, created_at) VALUES (?1, ?2, ?3, ?4, ?5)",
            {playerId, day.listNo, id, money, nowMs});
    }
    db_.RunLater("UPDATE rob_players SET list_no = ?2 WHERE player_id = ?1", {playerId, day.listNo});
}

// Reads nothing from the database, so `day` must already hold the changes of the current request.
RobStore::Status RobStore::StatusOf(const Day& day, int64_t nowMs, std::vector<Target> targets)
{
    Status status;
    status.userId = day.playerId;
    status.balanceFen = day.balanceFen;
    // With 3 free, 2 bought and 4 used, 1 is left.
    status.attemptsLeft = std::max<int64_t>(0, RobPolicy::kFreeAttemptsPerDay + day.bought - day.used);
    status.todaySuccesses = day.successes;
    status.totalSuccesses = day.totalSuccesses;
    if (day.lastAddAt >= 0) {
        const int64_t leftMs = day.lastAddAt + RobPolicy::kAddCooldownSeconds * 1000 - nowMs;
        // Rounded up, so 1 ms left still shows as 1 second and 0 appears only once Add no longer
        // refuses for the cooldown.
        status.addCooldownSeconds = leftMs > 0 ? (leftMs + 999) / 1000 : 0;
    }
    status.targets = std::move(targets);
    return status;
}

RobStore::Status RobStore::Look(const Caller& caller, int64_t nowMs)
{
    Status status;
    db_.Transaction([&] {
        Day day = LoadDay(caller, nowMs);
        std::vector<Target> current = day.listNo ? List(day.playerId, day.listNo) : std::vector<Target>{};
        // Looking again keeps the same list as long as one row is open; a new one is drawn when
        // all are closed or none was ever drawn.
        const bool open = std::any_of(current.begin(), current.end(), [](const Target& t) { return t.state == 3; });
        if (!open) {
            DrawList(day.playerId, day, nowMs);
            current = List(day.playerId, day.listNo);
        }
        status = StatusOf(day, nowMs, std::move(current));
    });
    return status;
}

// Replaces the list even when targets are still open. A pending outcome is left alone, so changing
// lists does not draw a new one.
RobStore::Status RobStore::Change(const Caller& caller, int64_t nowMs)
{
    Status status;
    db_.Transaction([&] {
        Day day = LoadDay(caller, nowMs);
        DrawList(day.playerId, day, nowMs);
        status = StatusOf(day, nowMs, List(day.playerId, day.listNo));
    });
    return status;
}

bool RobStore::Result(const Caller& caller, int64_t nowMs)
{
    bool success = false;
    db_.Transaction([&] {
        // Set again inside the body, so that a further run of it would not start from an earlier
        // value. Trigger, Add and History do the same.
        success = false;
        const Day day = LoadDay(caller, nowMs);
        const int64_t me = day.playerId;
        // Checked before the limits, and without drawing again, so repeated requests cannot be
        // used to fish for a success.
        if (day.pending >= 0) {  // asked again before its trigger: the same outcome
            success = day.pending == 1;
            return;
        }
        // Only checks the limits. The attempt is counted in Trigger, which repeats this test
        // because the day may have changed in between.
        if (RobPolicy::kFreeAttemptsPerDay + day.bought - day.used <= 0 ||
            day.successes >= RobPolicy::kMaxSuccessesPerDay)
            throw RobRefusal("no attempts left today");
        // Draws 1 to 1000, of which 1 to 600 succeed: exactly 600 per mille.
        success = Draw(1, 1000) <= RobPolicy::kSuccessPerMille;
        db_.RunLater("UPDATE rob_players SET pending_outcome = ?2 WHERE player_id = ?1",
                     {me, int64_t{success ? 1 : 0}});
    });
    return success;
}

// Every refusal comes before the first write of the attempt. The outcome is not drawn here but
// taken from what Result stored.
RobStore::TriggerResult RobStore::Trigger(const Caller& caller, int64_t robId, int64_t nowMs)
{
    TriggerResult result;
    db_.Transaction([&] {
        result = {};
        Day day = LoadDay(caller, nowMs);
        const int64_t me = day.playerId;
        // Matching player and list as well as id rules out other players' offers and retired
        // lists. The join brings the target's balance as it is now, not as it was when the list
        // was drawn.
        const auto offer = db_.Query(
            "SELECT o.target_id, o.money_fen, o.state, t.balance_fen FROM rob_offers o JOIN players t ON t.id ="
            " o.target_id WHERE o.id = ?1 AND o.player_id = ?2 AND o.list_no = ?3",
            {robId, me, day.listNo});
        if (offer.empty()) throw RobRefusal("robID is not a target offered to this user");
        if (Database::Int(offer[0], 2) != 3) throw RobRefusal("this target has been robbed already");
        if (day.pending < 0) throw RobRefusal("no result was asked for before this trigger");
        if (RobPolicy::kFreeAttemptsPerDay + day.bought - day.used <= 0 ||
            day.successes >= RobPolicy::kMaxSuccessesPerDay)
            throw RobRefusal("no attempts left today");
        const int64_t target = Database::Int(offer[0], 0);
        result.success = day.pending == 1;
        // An offer of 150 on a target that now holds 90 moves 90. A failed attempt skips this and
        // keeps the amount at 0, as the table's CHECK demands.
        if (result.success) {
            // Never more than the target still holds, so no balance goes below zero.
            result.amountFen = std::min(Database::Int(offer[0], 1), Database::Int(offer[0], 3));
            if (result.amountFen == 0) {
                // The target was emptied since the list was drawn: no success worth nothing. The row is
                // closed, the attempt is not spent and the decided outcome waits for another target.
                db_.RunLater("UPDATE rob_offers SET state = 1 WHERE id = ?1", {robId});
                result.success = false;
                result.status = StatusOf(day, nowMs, List(me, day.listNo));
                return;
            }
        }
        // The ledger rows find their attempt by its offer (one attempt per offer), so nothing here waits
        // for an answer but the balances after the move.
        db_.RunLater(
            "INSERT INTO rob_attempts (player_id, target_id, offer_id, success, amount_fen, created_at)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
            {me, target, robId, int64_t{result.success ? 1 : 0}, result.amountFen, nowMs});
        if (result.amountFen > 0) {
            // The same amount leaves the target and reaches the robber, so the total stays
            // unchanged. DrawList excludes the caller, so the two players differ.
            for (const auto& [player, delta] :
                 {std::pair{target, -result.amountFen}, std::pair{me, result.amountFen}}) {
                // The condition tests the balance again at the moment of writing. If it has
                // dropped since it was read above, no row comes back and the whole call fails.
                const auto moved = db_.Query(
                    "UPDATE players SET balance_fen = balance_fen + ?2 WHERE id = ?1 AND balance_fen + ?2 >= 0"
                    " RETURNING balance_fen",
                    {player, delta});
                if (moved.size() != 1) throw std::runtime_error("rob store: a balance would go below zero");
                const int64_t after = Database::Int(moved[0], 0);
                // Keeps the status below in step with the balance just stored.
                if (player == me) day.balanceFen = after;
                // The subquery finds the attempt through its offer, so the attempt's insert has to
                // be queued before this statement.
                db_.RunLater(
                    "INSERT INTO ledger (player_id, delta_fen, balance_after_fen, reason, rob_id, created_at)"
                    " VALUES (?1, ?2, ?3, 'rob', (SELECT id FROM rob_attempts WHERE offer_id = ?4), ?5)",
                    {player, delta, after, robId, nowMs});
            }
        }
        // Success or not, the offer is no longer open, so a failed target cannot be tried again on
        // this list.
        db_.RunLater("UPDATE rob_offers SET state = ?2 WHERE id = ?1", {robId, int64_t{result.success ? 2 : 1}});
        // Failures use up an attempt too. The new counts are worked out here and written as
        // absolute values, which relies on the row lock taken in LoadDay to keep another request
        // from changing them meanwhile.
        ++day.used;
        if (result.success) {
            ++day.successes;
            ++day.totalSuccesses;
        }
        // Clearing the outcome means the next Trigger needs a new Result first.
        day.pending = -1;
        db_.RunLater(
            "UPDATE rob_players SET used = ?2, successes = ?3, total_successes = ?4, pending_outcome = NULL"
            " WHERE player_id = ?1",
            {me, day.used, day.successes, day.totalSuccesses});
        result.status = StatusOf(day, nowMs, List(me, day.listNo));
    });
    return result;
}

// A purchase that is not allowed is answered with accepted = false and the current status, while
// an unknown caller still raises RobRefusal.
RobStore::AddResult RobStore::Add(const Caller& caller, int64_t nowMs)
{
    AddResult result;
    db_.Transaction([&] {
        result = {};
        Day day = LoadDay(caller, nowMs);
        const int64_t me = day.playerId;
        // The cooldown ignores the change of day: after a purchase at 23:59:30 the next is
        // possible at 00:00:30, although `bought` is back to 0.
        const bool cooled = day.lastAddAt < 0 || nowMs - day.lastAddAt >= RobPolicy::kAddCooldownSeconds * 1000;
        result.accepted =
            cooled && day.bought < RobPolicy::kMaxBoughtPerDay && day.successes < RobPolicy::kMaxSuccessesPerDay;
        if (result.accepted) {
            ++day.bought;
            // Updated locally as well, so the status already shows the full 60 seconds.
            day.lastAddAt = nowMs;
            db_.RunLater("UPDATE rob_players SET bought = ?2, last_add_at = ?3 WHERE player_id = ?1",
                         {me, day.bought, nowMs});
        }
        result.status = StatusOf(day, nowMs, List(me, day.listNo));
    });
    return result;
}

RobStore::Records RobStore::History(const Caller& caller, int64_t type, int64_t nowMs)
{
    // Checked before the transaction starts, so a bad type costs no database work.
    if (type != RobPolicy::kRecordOwnAttempts && type != RobPolicy::kRecordRobbedBy)
        throw RobRefusal(
            fmt::format("type must be {} or {}", RobPolicy::kRecordOwnAttempts, RobPolicy::kRecordRobbedBy));
    Records records;
    db_.Transaction([&] {
        records = {};
        const Day day = LoadDay(caller, nowMs);
        const int64_t me = day.playerId;
        records.totalSuccesses = day.totalSuccesses;
        // Both queries put the other player in the second column, so one loop serves both. Own
        // attempts include failures with amount 0; the robbed-by list shows only robs that took
        // money.
        const char* sql = type == RobPolicy::kRecordOwnAttempts
                              ? "SELECT id, target_id, amount_fen, created_at FROM rob_attempts WHERE player_id = ?1"
                                " ORDER BY id DESC LIMIT ?2"
                              : "SELECT id, player_id, amount_fen, created_at FROM rob_attempts WHERE target_id = ?1"
                                " AND amount_fen > 0 ORDER BY id DESC LIMIT ?2";
        for (const auto& row : db_.Query(sql, {me, RobPolicy::kRecordLimit}))
            records.lines.push_back({Database::Int(row, 0), Database::Int(row, 1), UserName(Database::Int(row, 1)),
                                     Database::Int(row, 2), type, Database::Int(row, 3)});
    });
    return records;
}

}  // namespace mahjong::server
