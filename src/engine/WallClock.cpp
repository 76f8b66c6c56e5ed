/*
 * Converts between tick counts and calendar dates, and keeps a process-wide clock that either
 * follows the system or holds a set time. Calendar reads go from ticks to a day number and then to
 * year, month and day, while building a date runs the same path backwards. The set time is stored
 * as local ticks behind a mutex, and UTC readings of it are converted on request.
 */
#include "engine/WallClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {

namespace {

constexpr int64_t TicksPerHour = 3600 * DateTime::TicksPerSecond;
constexpr int64_t TicksPerMinute = 60 * DateTime::TicksPerSecond;
constexpr int64_t DaysFrom0001To1970 = 719'162;

// Division that rounds down, where plain C++ division rounds towards zero: -1 over 7 gives -1, not
// 0. Times before an epoch depend on it to land in the preceding day or month.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    // Years are counted from March, so the leap day comes last and shifts no later month. January
    // 2024 therefore belongs to year 2023 here.
    y -= m <= 2;
    int64_t era = FloorDiv(y, 400);
    int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0, 1 April (153 + 2) / 5 = 31.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and the day in it 135080, so 4 * 146097 + 135080 - 719468 gives
    // 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, using the same March-based years and 400-year eras.
Civil CivilFromDays(int64_t z)
{
    z += 719468;
    int64_t era = FloorDiv(z, 146097);
    int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the era's final
    // day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Month index 0 is March; 10 and 11 are January and February, which belong to the next
    // calendar year, hence the extra year in the result.
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

Civil CivilOf(int64_t ticks)
{
    return CivilFromDays(FloorDiv(ticks, DateTime::TicksPerDay) - DaysFrom0001To1970);
}

// The result lies in 0 to TicksPerDay - 1 for negative ticks too, because the day is found by
// rounding down.
int64_t TimeOfDay(int64_t ticks)
{
    return ticks - FloorDiv(ticks, DateTime::TicksPerDay) * DateTime::TicksPerDay;
}

int64_t SystemUtcTicks()
{
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, DateTime::TicksPerSecond>>;
    auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime::UnixEpochTicks + sinceEpoch.count();
}

// Reads exactly `width` digits (or 1..width when `flexible`) at `pos`.
bool ReadNumber(const std::string& text, size_t& pos, int width, bool flexible, int& out)
{
    size_t start = pos;
    out = 0;
    // Stops after `width` digits even if more follow, so a fifth year digit is left over and fails
    // the separator check that comes next.
    while (pos < text.size() && pos - start < static_cast<size_t>(width) && text[pos] >= '0' && text[pos] <= '9')
        out = out * 10 + (text[pos++] - '0');
    size_t read = pos - start;
    return flexible ? read >= 1 : read == static_cast<size_t>(width);
}

bool Expect(const std::string& text, size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

struct ClockState {
    std::mutex mutex;
    bool set = false;
    // Has meaning only while `set` is true.
    int64_t localTicks = 0;
};

ClockState& Clock()
{
    // Made on first use and never freed, so a call during static destruction still finds a live
    // mutex.
    static ClockState* state = new ClockState;
    return *state;
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, Kind kind)
{
    // Out-of-range parts roll over into the next unit, as in plain calendar arithmetic.
    int64_t monthIndex = static_cast<int64_t>(year) * 12 + (month - 1);
    // Month 14 of 2023 has index 2023 * 12 + 13 = 24289, which splits into year 2024 and month 2.
    int64_t y = FloorDiv(monthIndex, 12);
    int m = static_cast<int>(monthIndex - y * 12) + 1;
    // The day is added to the first of the month, so 31 April becomes 1 May and day 0 the last day
    // of the month before.
    int64_t days = DaysFromCivil(y, m, 1) + (day - 1) + DaysFrom0001To1970;
    int64_t t = days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond;
    return {t, kind};
}

// `out` is written only on success. Single-digit months, days and times are accepted, but the year
// needs four digits.
bool DateTime::Parse(const std::string& text, DateTime& out, Kind kind)
{
    size_t pos = 0;
    int year, month, day, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, pos, 4, false, year) || !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, true, month) ||
        !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, true, day))
        return false;
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ') return false;
        ++pos;
        if (!ReadNumber(text, pos, 2, true, hour) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, true, minute))
            return false;
        // Seconds may be left out, but nothing else may follow: a trailing zone letter or fraction
        // makes the text fail.
        if (pos < text.size() && (!Expect(text, pos, ':') || !ReadNumber(text, pos, 2, true, second))) return false;
        if (pos != text.size()) return false;
    }
    // Checked before FromParts, which would quietly roll 2023-02-29 over to 1 March.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return false;
    out = FromParts(year, month, day, hour, minute, second, kind);
    return true;
}

DateTime DateTime::FromUnixMillis(int64_t ms, Kind kind)
{
    return {UnixEpochTicks + ms * TicksPerMillisecond, kind};
}

bool DateTime::IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Gives 0 for a month outside 1 to 12, so in Parse such a month has no valid day either.
int DateTime::DaysInMonth(int year, int month)
{
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : lengths[month - 1];
}

int DateTime::Year() const
{
    return static_cast<int>(CivilOf(ticks).year);
}
int DateTime::Month() const
{
    return CivilOf(ticks).month;
}
int DateTime::Day() const
{
    return CivilOf(ticks).day;
}
int DateTime::Hour() const
{
    return static_cast<int>(TimeOfDay(ticks) / TicksPerHour);
}
int DateTime::Minute() const
{
    return static_cast<int>(TimeOfDay(ticks) / TicksPerMinute % 60);
}
int DateTime::Second() const
{
    return static_cast<int>(TimeOfDay(ticks) / TicksPerSecond % 60);
}
int DateTime::Millisecond() const
{
    return static_cast<int>(TimeOfDay(ticks) / TicksPerMillisecond % 1000);
}

int DateTime::DayOfWeek() const
{
    // 0001-01-01 was a Monday.
    int64_t days = FloorDiv(ticks, TicksPerDay);
    // Day 0 gives 1, Monday. The second remainder brings negative day counts back into 0 to 6.
    return static_cast<int>(((days + 1) % 7 + 7) % 7);
}

int DateTime::DayOfYear() const
{
    Civil c = CivilOf(ticks);
    int64_t days = FloorDiv(ticks, TicksPerDay) - DaysFrom0001To1970;
    // 1 February is 31 days after 1 January and so gives 32.
    return static_cast<int>(days - DaysFromCivil(c.year, 1, 1)) + 1;
}

DateTime DateTime::Date() const
{
    return {ticks - TimeOfDay(ticks), kind};
}

DateTime DateTime::AddSeconds(double s) const
{
    // Rounds to the nearest tick, so fractions of a second count: 0.5 adds 5,000,000 ticks.
    return {ticks + std::llround(s * TicksPerSecond), kind};
}

DateTime DateTime::AddDays(double d) const
{
    return {ticks + std::llround(d * TicksPerDay), kind};
}

DateTime DateTime::AddMonths(int months) const
{
    Civil c = CivilOf(ticks);
    int64_t monthIndex = c.year * 12 + (c.month - 1) + months;
    int64_t y = FloorDiv(monthIndex, 12);
    int m = static_cast<int>(monthIndex - y * 12) + 1;
    // 31 January plus one month becomes 28 February, or 29 in a leap year. The time of day is
    // carried over unchanged.
    int day = std::min(c.day, DaysInMonth(static_cast<int>(y), m));
    int64_t days = DaysFromCivil(y, m, day) + DaysFrom0001To1970;
    return {days * TicksPerDay + TimeOfDay(ticks), kind};
}

DateTime DateTime::ToUtc() const
{
    if (kind == Kind::Utc) return *this;
    Civil c = CivilOf(ticks);
    int64_t timeOfDay = TimeOfDay(ticks);
    // mktime wants years since 1900 and months from 0, and works in whole seconds, so the part
    // below a second is set aside and added back afterwards.
    std::tm local{};
    local.tm_year = static_cast<int>(c.year - 1900);
    local.tm_mon = c.month - 1;
    local.tm_mday = c.day;
    local.tm_hour = static_cast<int>(timeOfDay / TicksPerHour);
    local.tm_min = static_cast<int>(timeOfDay / TicksPerMinute % 60);
    local.tm_sec = static_cast<int>(timeOfDay / TicksPerSecond % 60);
    local.tm_isdst = -1;  // let the zone rules decide
    std::time_t seconds = std::mktime(&local);
    int64_t fraction = timeOfDay % TicksPerSecond;
    return {UnixEpochTicks + static_cast<int64_t>(seconds) * TicksPerSecond + fraction, Kind::Utc};
}

DateTime DateTime::ToLocal() const
{
    if (kind == Kind::Local) return *this;
    int64_t sinceEpoch = ticks - UnixEpochTicks;
    // Rounds down so that half a second before 1970 belongs to second -1, not 0.
    std::time_t seconds = static_cast<std::time_t>(FloorDiv(sinceEpoch, TicksPerSecond));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {ticks, Kind::Local};
    // The zone offset in force at that instant, daylight saving included, is added to the full
    // tick count, which keeps the part below a second.
    return {ticks + static_cast<int64_t>(local.tm_gmtoff) * TicksPerSecond, Kind::Local};
}

std::string DateTime::ToString() const
{
    Civil c = CivilOf(ticks);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(c.year), c.month,
                  c.day, Hour(), Minute(), Second());
    return buffer;
}

// The lock covers only the look at the set time; the system clock is read and converted after it
// is released.
DateTime WallClock::Now()
{
    {
        ClockState& clock = Clock();
        std::lock_guard lock(clock.mutex);
        if (clock.set) return {clock.localTicks, DateTime::Kind::Local};
    }
    return DateTime{SystemUtcTicks(), DateTime::Kind::Utc}.ToLocal();
}

DateTime WallClock::UtcNow()
{
    {
        ClockState& clock = Clock();
        std::lock_guard lock(clock.mutex);
        if (clock.set) return DateTime{clock.localTicks, DateTime::Kind::Local}.ToUtc();
    }
    // Straight from the system clock: going through local time would be ambiguous in the
    // repeated hour when daylight saving time ends.
    return {SystemUtcTicks(), DateTime::Kind::Utc};
}

int64_t WallClock::UnixMillis()
{
    return UtcNow().UnixMillis();
}

void WallClock::SetLocal(const DateTime& local)
{
    // A UTC value is converted before the lock is taken. Only ticks are stored, so readers label
    // them local again.
    DateTime value = local.kind == DateTime::Kind::Local ? local : local.ToLocal();
    ClockState& clock = Clock();
    std::lock_guard lock(clock.mutex);
    clock.set = true;
    clock.localTicks = value.ticks;
}

void WallClock::Advance(double seconds)
{
    ClockState& clock = Clock();
    std::lock_guard lock(clock.mutex);
    // A step of 0.016 seconds adds 160,000 ticks; each step is rounded on its own.
    if (clock.set) clock.localTicks += std::llround(seconds * DateTime::TicksPerSecond);
}

void WallClock::UseSystemClock()
{
    ClockState& clock = Clock();
    std::lock_guard lock(clock.mutex);
    // The stored ticks stay behind, but are not read again until SetLocal has replaced them.
    clock.set = false;
}

bool WallClock::IsSet()
{
    ClockState& clock = Clock();
    std::lock_guard lock(clock.mutex);
    return clock.set;
}

}  // namespace engine
