#pragma once
#include <cstdint>
#include <string>

// Lives come back by themselves: while the player holds fewer than a full set, one returns every
// half hour of wall-clock time, so running out only makes the player wait. The moment the next
// life is due is kept beside the count ("lives_next_at", Unix seconds), so the wait goes on across
// runs and is never restarted by a relaunch.
namespace lives {

constexpr int kFull = 5;                     // a full set; no life comes back beyond it
constexpr int64_t kRefillSeconds = 30 * 60;  // wall-clock seconds for one life to come back
inline constexpr const char* CountKey = "num_lives";
inline constexpr const char* NextKey = "lives_next_at";

// The count and the moment (Unix seconds) the next life is due, 0 when none is.
struct State {
    int lives = 0;
    int64_t nextAt = 0;
    bool operator==(const State&) const = default;
};

// The state at `now`: every life due by then has come back, up to a full set. A full (or fuller)
// set has no next life; a missing moment, or one further away than one refill (a damaged entry
// or a clock set back), starts a fresh wait from `now`. A negative count (damaged) stays as it
// is until a life comes back, counted from none.
State Advance(State state, int64_t now);
// The state after one life is spent at `now`: never below 0; spending from a full set starts
// the wait for the next.
State Spend(State state, int64_t now);

// The stored lives brought up to now (the change written through); the count.
int Refresh();
// Seconds until the next life comes back, 0 when the set is full.
int SecondsToNext();
// Spends one stored life, as Spend.
void SpendOne();
// "mm:ss" of `seconds` (negative reads as 0).
std::string FormatWait(int seconds);

}  // namespace lives
