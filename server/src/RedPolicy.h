#pragma once
#include <cstdint>

namespace mahjong::server {

// How this server hands out red packets: when a player is offered one, how much it holds, and when a
// withdrawal repeats one already taken. Money is in whole fen (1 yuan = 100 fen) throughout.
struct RedPolicy {
    // The balance at which the game lets the player withdraw when the served document does not say
    // (the served MaxCashLimit is the threshold in force).
    static constexpr int64_t kDefaultThresholdFen = 3000;
    // Withdrawals a device, and a payment account, may make in one day, unless set otherwise.
    static constexpr int64_t kDefaultWithdrawalsPerDevice = 1;
    static constexpr int64_t kDefaultWithdrawalsPerAccount = 1;
    // Least time between two offers to one player. The game asks every 40-50 s after a grant, so an
    // honest client is never refused for asking too early; a client that asks faster is.
    static constexpr int64_t kOfferIntervalMs = 30'000;
    // Most packets offered to one player in one day.
    static constexpr int64_t kDailyOfferCap = 50;
    // Days are counted in China Standard Time, the zone the game shows withdrawal dates in.
    static constexpr int64_t kDayOffsetMs = 8 * 3'600'000LL;
    static constexpr int64_t kDayMs = 86'400'000LL;
    // The first packet of a player (opened without a video) holds this share of the threshold, in
    // per mille of what is still missing; later ones hold a smaller share, so the amounts shrink as the
    // balance nears the threshold and reaching it takes about a hundred and twenty packets.
    static constexpr int64_t kFirstShareMin = 250, kFirstShareMax = 350;
    static constexpr int64_t kLaterShareMin = 30, kLaterShareMax = 60;
    // Least a packet holds; also what it holds once the balance has reached the threshold.
    static constexpr int64_t kMinPacketFen = 1;
    // A withdrawal with the same amount and details within this time of an accepted one is the same
    // request sent again (a double tap, a re-send after a lost reply): it answers the first one.
    static constexpr int64_t kRepeatWithdrawalMs = 60'000;
    // Largest withdrawal request looked at; larger ones are malformed.
    static constexpr int64_t kMaxWithdrawalFen = 100'000'000;

    // The day number of `unixMs` (days since 1970-01-01 in China Standard Time).
    static int64_t DayOf(int64_t unixMs) { return (unixMs + kDayOffsetMs) / kDayMs; }

    // The Unix ms at which day `day` begins.
    static int64_t DayStartMs(int64_t day) { return day * kDayMs - kDayOffsetMs; }

    // The share (per mille) drawn for packet `seq` (1-based) of `playerId`: fixed for a given pair, so
    // a packet's amount does not depend on when the request arrives.
    static int64_t SharePerMille(int64_t playerId, int64_t seq)
    {
        uint64_t x = static_cast<uint64_t>(playerId) * 0x9E3779B97F4A7C15ULL + static_cast<uint64_t>(seq);
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
        x ^= x >> 31;
        const int64_t lo = seq == 1 ? kFirstShareMin : kLaterShareMin;
        const int64_t hi = seq == 1 ? kFirstShareMax : kLaterShareMax;
        return lo + static_cast<int64_t>(x % static_cast<uint64_t>(hi - lo + 1));
    }

    // What packet `seq` of `playerId` holds when opened at `balanceFen`: its share of what is still
    // missing to `thresholdFen`, at least kMinPacketFen and never more than what is missing.
    static int64_t PacketFen(int64_t playerId, int64_t seq, int64_t balanceFen, int64_t thresholdFen)
    {
        const int64_t missing = thresholdFen - balanceFen;
        if (missing <= kMinPacketFen) return kMinPacketFen;
        const int64_t amount = missing * SharePerMille(playerId, seq) / 1000;
        return amount < kMinPacketFen ? kMinPacketFen : amount;
    }
};

}  // namespace mahjong::server
