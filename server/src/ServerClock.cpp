/*
 * Supplies the time in Unix milliseconds and converts such numbers to and from UTC text. The mode
 * is settled at construction: a fixed clock reads and changes the atomic nowMs_, otherwise NowMs
 * asks the system clock and the setters do nothing. ParseUtc and FormatUtc touch no clock state.
 * Both go through a count of days since 1970, and FormatUtc undoes the steps of DaysFromCivil.
 */
#include "ServerClock.h"

#include <chrono>

#include <fmt/format.h>

namespace mahjong::server {

namespace {

// Days from 1970-01-01 to the given proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years run from March, so the leap day comes last: 2024-02-29 counts as year 2023, day 365
    // (from 0).
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Takes plain digits only, no sign or space. `value` may hold a partial number after a failure.
bool ReadDigits(const std::string& text, size_t at, size_t count, int& value)
{
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

int64_t ServerClock::NowMs() const
{
    if (fixed_) return nowMs_.load();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void ServerClock::Set(int64_t unixMs)
{
    if (fixed_) nowMs_.store(unixMs);
}

void ServerClock::Advance(int64_t ms)
{
    // One atomic step, so two advances at the same time both count.
    if (fixed_) nowMs_.fetch_add(ms);
}

bool ServerClock::ParseUtc(const std::string& text, int64_t& unixMs)
{
    std::string body = text;
    if (!body.empty() && body.back() == 'Z') body.pop_back();
    // The length is tested first, which keeps the fixed indexes within the string.
    if (body.size() != 19 || body[4] != '-' || body[7] != '-' || (body[10] != 'T' && body[10] != ' ') ||
        body[13] != ':' || body[16] != ':')
        return false;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(body, 0, 4, year) || !ReadDigits(body, 5, 2, month) || !ReadDigits(body, 8, 2, day) ||
        !ReadDigits(body, 11, 2, hour) || !ReadDigits(body, 14, 2, minute) || !ReadDigits(body, 17, 2, second))
        return false;
    // The month must be known good before it indexes kDays below. Second 60 is refused, so leap
    // seconds cannot be given.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // `days` is 64-bit, so the whole sum is. 1970-01-02T00:00:01 gives 86401 * 1000 = 86401000.
    unixMs = ((days * 24 + hour) * 60 + minute) * 60'000LL + second * 1000LL;
    return true;
}

std::string ServerClock::FormatUtc(int64_t unixMs)
{
    // Worked out here: the library's time points go through nanoseconds, which overflow after 2262.
    const int64_t seconds = unixMs / 1000 - (unixMs % 1000 < 0 ? 1 : 0);
    // Division truncates towards zero, so a negative remainder takes one more off: second -1
    // becomes day -1 with rest 86399, which is 23:59:59.
    int64_t days = seconds / 86400 - (seconds % 86400 < 0 ? 1 : 0);
    const int64_t rest = seconds - days * 86400;
    // The civil date of a day number (Howard Hinnant's algorithm, the inverse of DaysFromCivil).
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", year, month, day, rest / 3600, rest / 60 % 60,
                       rest % 60);
}

}  // namespace mahjong::server
