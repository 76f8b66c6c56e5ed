#pragma once
#include <cstdint>

namespace mahjong::server {

// How this server runs rob: attempts per day, the add-attempt cooldown, the odds, the amounts on offer
// and the house accounts that fill a target list. Money is in whole fen throughout; days are the
// red-packet days (China Standard Time) of the server's clock.
struct RobPolicy {
    // Attempts every player has each day before buying more with videos.
    static constexpr int64_t kFreeAttemptsPerDay = 3;
    // Most attempts bought in one day.
    static constexpr int64_t kMaxBoughtPerDay = 20;
    // Ten successful robs end the feature for the day, whatever the attempts left.
    static constexpr int64_t kMaxSuccessesPerDay = 10;
    // Seconds after buying an attempt before the next one can be bought.
    static constexpr int64_t kAddCooldownSeconds = 60;
    // Chance of success of an attempt, in per mille.
    static constexpr int64_t kSuccessPerMille = 600;
    // Targets in one list (the game shows as many as it has rows for).
    static constexpr int64_t kTargetsPerList = 5;
    // A real player is a target only with at least this balance.
    static constexpr int64_t kMinTargetBalanceFen = 100;
    // What a target is offered at: a share of its balance between these per mille, at least 1 fen and
    // at most kMaxOfferFen.
    static constexpr int64_t kOfferShareMin = 10, kOfferShareMax = 50;
    static constexpr int64_t kMaxOfferFen = 300;
    // Made-up players that fill a list when there are too few real ones; each is granted a balance by
    // the house when created and again whenever it runs low.
    static constexpr int64_t kHouseAccounts = 12;
    static constexpr int64_t kHouseGrantFen = 10'000;
    static constexpr int64_t kHouseLowFen = 2'000;
    // Most history lines in a record reply, newest first.
    static constexpr int64_t kRecordLimit = 50;
    // Record types: the player's own attempts, and the robs others made on the player.
    static constexpr int64_t kRecordOwnAttempts = 1;
    static constexpr int64_t kRecordRobbedBy = 2;

    // The offer on a target holding `balanceFen`, for a share drawn in [kOfferShareMin, kOfferShareMax].
    static int64_t OfferFen(int64_t balanceFen, int64_t sharePerMille)
    {
        int64_t fen = balanceFen * sharePerMille / 1000;
        if (fen < 1) fen = 1;
        if (fen > kMaxOfferFen) fen = kMaxOfferFen;
        return fen > balanceFen ? balanceFen : fen;
    }
};

}  // namespace mahjong::server
