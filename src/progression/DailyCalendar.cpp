/*
 * Reads, changes and writes the solved days of a year, lays a month out on a grid of weeks and
 * works out the monthly cups. Parse splits the stored text at "*" and each day at "-", and Text
 * joins the entries again in the same form, so damage met while reading is gone once the result is
 * stored. Days count from 1 and entries from 0; At and Save check the range before they index.
 */
#include "progression/DailyCalendar.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "config/Lang.h"
#include "engine/WallClock.h"

namespace {

// Gives one part more than there are separators, empty parts included: "1-45-" becomes "1", "45"
// and an empty part. The parts point into text and stay valid only as long as its characters do.
std::vector<std::string_view> Split(std::string_view text, char by)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at = text.find(by); at != std::string_view::npos; at = text.find(by, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A whole non-negative decimal number, surrounding white space allowed.
bool ReadField(std::string_view field, int& out)
{
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
    while (!field.empty() &&
           (field.back() == ' ' || field.back() == '\t' || field.back() == '\r' || field.back() == '\n'))
        field.remove_suffix(1);
    // Parsed into a local first, so that out keeps its old value on failure. An empty field, a
    // number beyond int and trailing characters as in "12x" all fail.
    int value = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || value < 0) return false;
    out = value;
    return true;
}

}  // namespace

int DailyCalendar::DaysInYear(int year)
{
    bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
    return leap ? 366 : 365;
}

std::string DailyCalendar::Fresh(int days)
{
    std::string text;
    for (int i = 0; i < days; ++i) text += i == 0 ? "0-0-0" : "*0-0-0";
    return text;
}

DailyCalendar DailyCalendar::Parse(const std::string& text, std::vector<std::string>* problems)
{
    DailyCalendar calendar;
    // Split returns one empty part for an empty text, which would otherwise become a damaged first
    // day.
    if (text.empty()) return calendar;
    std::vector<std::string_view> parts = Split(text, '*');
    calendar.entries_.reserve(parts.size());
    for (size_t k = 0; k < parts.size(); ++k) {
        std::vector<std::string_view> fields = Split(parts[k], '-');
        Entry entry;
        int done = 0;
        // The part "1-45" gives a solved day with time 45 and no stars and is reported for its
        // missing field; "1-45-3-9" keeps its first three numbers and is reported too.
        bool whole = fields.size() == 3;
        if (fields.size() >= 1 && ReadField(fields[0], done))
            entry.done = done != 0;
        else
            whole = false;
        if (fields.size() < 2 || !ReadField(fields[1], entry.time)) whole = false;
        if (fields.size() < 3 || !ReadField(fields[2], entry.star)) whole = false;
        // A flag above 1 still reads as solved but counts as damage.
        if (done > 1) whole = false;
        if (!whole && problems)
            problems->push_back("day " + std::to_string(k + 1) + " holds \"" + std::string(parts[k]) + "\"");
        calendar.entries_.push_back(entry);
    }
    return calendar;
}

std::string DailyCalendar::Text() const
{
    std::string text;
    for (size_t k = 0; k < entries_.size(); ++k) {
        const Entry& e = entries_[k];
        if (k > 0) text += '*';
        text += (e.done ? "1-" : "0-") + std::to_string(e.time) + "-" + std::to_string(e.star);
    }
    return text;
}

DailyCalendar::Entry DailyCalendar::At(int day) const
{
    if (day < 1 || day > Size()) return {};
    return entries_[static_cast<size_t>(day - 1)];
}

int DailyCalendar::CountDone(int first, int last) const
{
    int count = 0;
    for (int day = std::max(first, 1); day <= last && day <= Size(); ++day) count += IsDone(day) ? 1 : 0;
    return count;
}

bool DailyCalendar::Save(int day, int time, int star)
{
    if (day < 1 || day > Size()) return false;
    Entry& e = entries_[static_cast<size_t>(day - 1)];
    e.done = true;
    // 0 stands for "no time": a board won within its first second keeps the stored best.
    if (time > 0 && (e.time == 0 || time < e.time)) e.time = time;
    if (star > e.star) e.star = star;
    return true;
}

void DailyCalendar::Clear()
{
    for (Entry& e : entries_) e = Entry{};
}

// Never shortens: a calendar of 366 entries keeps the last one in a year of 365 days.
void DailyCalendar::ExtendTo(int days)
{
    if (days > Size()) entries_.resize(static_cast<size_t>(days));
}

MonthGrid MonthGrid::Of(int year, int month)
{
    engine::DateTime first = engine::DateTime::FromParts(year, month, 1);
    return {.firstWeekday = first.DayOfWeek(),
            .days = engine::DateTime::DaysInMonth(year, month),
            .firstDayOfYear = first.DayOfYear()};
}

int MonthGrid::DayInCell(int cell) const
{
    // With the 1st on a Wednesday, firstWeekday 3, and 30 days, cell 3 gives day 1 and cell 32 day
    // 30, while cells 2 and 33 give 0.
    int day = cell - firstWeekday + 1;
    return day >= 1 && day <= days ? day : 0;
}

namespace dailycups {

int CupOf(int solved, int days)
{
    if (solved < 10) return None;
    if (solved < 20) return Bronze;
    // The top step depends on the month: 28 solved days are gold in a month of 28 days and silver
    // in one of 31.
    return solved < days ? Silver : Gold;
}

std::string CupText(int solved, int days)
{
    using TovrelGames::i18n::Lang;
    std::string text = Lang::Format("Solved {0} out of {1}", solved, days) + "\n";
    // The steps match CupOf: 12 solved of 30 reads "8 until Silver", and 25 of 30 "5 until Gold".
    if (solved <= 9) return text + Lang::Format("{0} until Bronze", 10 - solved);
    if (solved <= 19) return text + Lang::Format("{0} until Silver", 20 - solved);
    if (solved < days) return text + Lang::Format("{0} until Gold", days - solved);
    return text + Lang::Text("Gold is earned");
}

int ToastCup(int count)
{
    int cup = None;
    if (count > 9) cup = Bronze;
    if (count >= 20) cup = Silver;
    if (count >= 30) cup = Gold;
    return cup;
}

const std::array<std::string, 12>& MonthNames()
{
    static const std::array<std::string, 12> names = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
    return names;
}

}  // namespace dailycups
