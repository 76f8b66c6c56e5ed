#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A calendar date-time counted in 100-nanosecond ticks since 0001-01-01 00:00:00, either in
// local time or in UTC. Plain value type; all calendar arithmetic is proleptic Gregorian.
struct DateTime {
    enum class Kind { Local, Utc };
    int64_t ticks = 0;
    Kind kind = Kind::Local;

    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01

    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              Kind kind = Kind::Local);
    // Parses "YYYY-MM-DDTHH:MM:SS" (or with a space, or a date alone); false when malformed.
    static bool Parse(const std::string& text, DateTime& out, Kind kind = Kind::Local);
    static DateTime FromUnixMillis(int64_t ms, Kind kind = Kind::Utc);  // no zone conversion
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const;  // 0 = Sunday
    int DayOfYear() const;  // 1-based
    DateTime Date() const;  // midnight of the same day, same kind

    DateTime AddTicks(int64_t t) const { return {ticks + t, kind}; }
    DateTime AddSeconds(double s) const;
    DateTime AddDays(double d) const;
    DateTime AddMonths(int months) const;  // day clamped to the target month's length

    // Unix milliseconds of this value read as UTC (no zone conversion).
    int64_t UnixMillis() const { return (ticks - UnixEpochTicks) / TicksPerMillisecond; }
    DateTime ToUtc() const;    // converts through the process time zone when Local
    DateTime ToLocal() const;  // converts through the process time zone when Utc

    // "YYYY-MM-DD HH:MM:SS"
    std::string ToString() const;

    auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }
    bool operator==(const DateTime& o) const { return ticks == o.ticks; }
};

// The one wall clock of the game. Follows the system clock until set; once set (tests, the
// driver's --clock) it stands still except for Advance, which the frame loop calls with each
// step's real frame time so the set clock keeps running with the game.
class WallClock {
public:
    static DateTime Now();  // local
    static DateTime UtcNow();
    static int64_t UnixMillis();  // current UTC time in Unix milliseconds

    static void SetLocal(const DateTime& local);
    static void Advance(double seconds);  // no-op while following the system clock
    static void UseSystemClock();
    static bool IsSet();
};

}  // namespace engine
