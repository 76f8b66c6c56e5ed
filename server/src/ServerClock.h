#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace mahjong::server {

// The server's notion of now, in Unix milliseconds. It follows the system clock unless the server was
// started with --clock; then it stands still at the time given and moves only when told to (the test
// hook POST /test/clock), so tests of packet intervals and daily caps never wait on wall time.
class ServerClock {
public:
    // Follows the system clock.
    ServerClock() = default;

    // Stands still at `unixMs` until Set or Advance.
    explicit ServerClock(int64_t unixMs) : fixed_(true), nowMs_(unixMs) {}

    // Now in Unix milliseconds; safe from any thread.
    int64_t NowMs() const;

    // True when the clock was set at start and stands still between changes.
    bool IsFixed() const { return fixed_; }

    // Moves a fixed clock to `unixMs`; ignored when following the system clock.
    void Set(int64_t unixMs);

    // Moves a fixed clock on by `ms` (may be negative); ignored when following the system clock.
    void Advance(int64_t ms);

    // Parses "YYYY-MM-DDTHH:MM:SS" (a trailing "Z" is allowed), read as UTC; false when malformed.
    static bool ParseUtc(const std::string& text, int64_t& unixMs);

    // "YYYY-MM-DDTHH:MM:SSZ" of `unixMs` (whole seconds, rounded down), for any year.
    static std::string FormatUtc(int64_t unixMs);

private:
    bool fixed_ = false;
    std::atomic<int64_t> nowMs_{0};
};

}  // namespace mahjong::server
