#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Database.h"

namespace mahjong::server {

// A rob request that cannot be served (unknown user, a target never offered, a trigger without its
// result, ...): answered with 400, and nothing changes.
class RobRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The rob side of the database. Players are the red-packet players; each has its day's counters, its
// current list of targets and at most one outcome decided for its next attempt. A successful attempt
// moves money from the target's balance to the player's in the same transaction as its two ledger rows.
// House accounts (made-up players the house grants a balance to) fill the lists when there are too few
// real players with a balance. Every operation is one transaction and throws RobRefusal for bad input.
class RobStore {
public:
    // Who asks: the request's device id and the userID its body claims.
    struct Caller {
        std::string udid;
        int64_t userId = 0;
    };

    // One target of a list; `state` 3 = can be robbed, 2 = robbed successfully, 1 = robbed without success.
    struct Target {
        int64_t robId = 0;
        int64_t moneyFen = 0;
        int64_t state = 3;
        std::string username;
    };

    struct Status {
        int64_t userId = 0;
        int64_t balanceFen = 0;
        int64_t attemptsLeft = 0;
        int64_t todaySuccesses = 0;
        int64_t totalSuccesses = 0;
        int64_t addCooldownSeconds = 0;  // until another attempt can be bought; 0 when it can
        std::vector<Target> targets;
    };

    struct TriggerResult {
        bool success = false;
        int64_t amountFen = 0;  // what moved to the player (0 on failure)
        Status status;
    };

    struct AddResult {
        bool accepted = false;
        Status status;
    };

    struct Record {
        int64_t id = 0;
        int64_t otherId = 0;  // the target of an own attempt, the robber of a rob suffered
        std::string otherName;
        int64_t amountFen = 0;
        int64_t type = 0;
        int64_t createdAtMs = 0;
    };

    struct Records {
        int64_t totalSuccesses = 0;
        std::vector<Record> lines;
    };

    // Creates the tables when missing and the house accounts with their grants.
    RobStore(Database& db, int64_t nowMs);

    // The counters and the current list (drawn when there is none or nothing of it is left to rob).
    Status Look(const Caller& caller, int64_t nowMs);

    // Decides the outcome of the player's next attempt, or answers the one already decided.
    bool Result(const Caller& caller, int64_t nowMs);

    // Makes the attempt on target `robId` with the outcome decided before.
    TriggerResult Trigger(const Caller& caller, int64_t robId, int64_t nowMs);

    // Buys one more attempt when the cooldown and the day's limits allow.
    AddResult Add(const Caller& caller, int64_t nowMs);

    // Draws a fresh list.
    Status Change(const Caller& caller, int64_t nowMs);

    // The history lines of `type` (own attempts or robs suffered).
    Records History(const Caller& caller, int64_t type, int64_t nowMs);

    // The name a player is shown under in other players' lists and records.
    static std::string UserName(int64_t playerId);

private:
    // The player making a request (its row locked until the change commits) with its counters of today.
    struct Day {
        int64_t playerId = 0;
        int64_t balanceFen = 0;  // kept up to date by the change
        int64_t used = 0, bought = 0, successes = 0, totalSuccesses = 0;
        int64_t lastAddAt = -1;  // -1: never
        int64_t listNo = 0;
        int64_t pending = -1;  // -1: no outcome decided; 0 failure; 1 success
    };

    // The caller's player and its counters, reset when they count for another day; throws RobRefusal for
    // a device that never logged in or a userID of another device.
    Day LoadDay(const Caller& caller, int64_t nowMs);
    Status StatusOf(const Day& day, int64_t nowMs, std::vector<Target> targets);
    std::vector<Target> List(int64_t playerId, int64_t listNo);
    void DrawList(int64_t playerId, Day& day, int64_t nowMs);
    void Grant(int64_t playerId, int64_t amountFen, int64_t nowMs);

    Database& db_;
};

}  // namespace mahjong::server
