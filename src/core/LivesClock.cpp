/*
 * Keeps the count of lives and the moment the next one is due in the preferences. No timer runs:
 * each call loads the state, works out from the wall clock how many lives have come back, and
 * carries on from there. Advance and Spend are pure calculations on a state, with loading and
 * storing kept around them.
 */
#include "core/LivesClock.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/Preferences.h"
#include "engine/WallClock.h"

using engine::Preferences;

namespace lives {

namespace {

int64_t NowSeconds()
{
    return engine::WallClock::UnixMillis() / 1000;
}

State Load()
{
    State state{.lives = Preferences::GetInt(CountKey, 0), .nextAt = 0};
    const std::string text = Preferences::GetString(NextKey, "");
    int64_t at = 0;
    // The whole text must be a number that fits: an empty, overflowing or partly numeric text such
    // as "12x" leaves the moment at 0, meaning none.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), at);
    if (error == std::errc() && end == text.data() + text.size()) state.nextAt = at;
    return state;
}

// Writes what changed; a set with no next life keeps no moment.
void Store(const State& before, const State& after)
{
    if (after.lives != before.lives) Preferences::SetInt(CountKey, after.lives);
    if (after.nextAt == 0) {
        // Asks for the key rather than the old moment, because unreadable text loads as 0 yet
        // still has to be removed.
        if (Preferences::HasKey(NextKey)) Preferences::DeleteKey(NextKey);
    } else if (after.nextAt != before.nextAt || !Preferences::HasKey(NextKey)) {
        Preferences::SetString(NextKey, std::to_string(after.nextAt));
    }
}

}  // namespace

State Advance(State state, int64_t now)
{
    if (state.lives >= kFull) return {.lives = state.lives, .nextAt = 0};
    // A missing moment, or one more than a full refill ahead (the clock was set back), starts a
    // new wait from now.
    if (state.nextAt <= 0 || state.nextAt > now + kRefillSeconds) state.nextAt = now + kRefillSeconds;
    if (now < state.nextAt) return state;
    // A count below none (damaged) is kept until a life comes back, which counts from none.
    const int held = std::max(state.lives, 0);
    // One life for reaching the moment, plus one per whole refill since. At 2.5 refills past it, 3
    // are due and the moment moves on by 3, leaving half a refill to wait.
    const int64_t due = 1 + (now - state.nextAt) / kRefillSeconds;
    if (due >= kFull - held) return {.lives = kFull, .nextAt = 0};
    return {.lives = held + static_cast<int>(due), .nextAt = state.nextAt + due * kRefillSeconds};
}

State Spend(State state, int64_t now)
{
    state = Advance(state, now);
    if (state.lives <= 0) return state;
    // After Advance a zero moment means the set was full, so the wait begins with this spend; a
    // wait already running keeps its moment.
    if (state.nextAt == 0) state.nextAt = now + kRefillSeconds;
    state.lives -= 1;
    // Spending from above a full set leaves it full: no wait starts.
    if (state.lives >= kFull) state.nextAt = 0;
    return state;
}

int Refresh()
{
    const State before = Load();
    const State after = Advance(before, NowSeconds());
    Store(before, after);
    return after.lives;
}

int SecondsToNext()
{
    // Only calculates; lives that came back are not stored here.
    const int64_t now = NowSeconds();
    const State state = Advance(Load(), now);
    return state.nextAt == 0 ? 0 : static_cast<int>(std::max<int64_t>(0, state.nextAt - now));
}

void SpendOne()
{
    const State before = Load();
    Store(before, Spend(before, NowSeconds()));
}

std::string FormatWait(int seconds)
{
    seconds = std::max(seconds, 0);
    char text[16];
    // Minutes are not split into hours: 125 gives "02:05" and 3600 gives "60:00".
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace lives
