#include "ServerClock.h"

#include <chrono>

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace mahjong::server {

namespace {

// Days from 1970-01-01 to the given proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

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
    if (fixed_) nowMs_.fetch_add(ms);
}

bool ServerClock::ParseUtc(const std::string& text, int64_t& unixMs)
{
    std::string body = text;
    if (!body.empty() && body.back() == 'Z') body.pop_back();
    if (body.size() != 19 || body[4] != '-' || body[7] != '-' || (body[10] != 'T' && body[10] != ' ') ||
        body[13] != ':' || body[16] != ':')
        return false;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(body, 0, 4, year) || !ReadDigits(body, 5, 2, month) || !ReadDigits(body, 8, 2, day) ||
        !ReadDigits(body, 11, 2, hour) || !ReadDigits(body, 14, 2, minute) || !ReadDigits(body, 17, 2, second))
        return false;
    if (year < 1970 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    unixMs = ((days * 24 + hour) * 60 + minute) * 60'000LL + second * 1000LL;
    return true;
}

std::string ServerClock::FormatUtc(int64_t unixMs)
{
    const std::chrono::sys_time<std::chrono::milliseconds> at{std::chrono::milliseconds(unixMs)};
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", at);
}

}  // namespace mahjong::server
