#pragma once
#include <array>
#include <string>
#include <vector>

// The daily challenge's year as the "Calendar" preference keeps it: one entry per day of the
// year, "done-time-star" (solved flag, best clear time in seconds, best stars), joined with "*".
// Day numbers are days of the year, 1-based; entry k belongs to day k + 1. Reading keeps what can
// be read of a damaged text and says what was wrong; a day beyond the last entry reads as open.
class DailyCalendar {
public:
    struct Entry {
        bool done = false;
        int time = 0;  // best clear time in seconds, 0 for none
        int star = 0;  // best star result, 0 for none
    };

    // 366 for a leap year (divisible by 400, or by 4 and not by 100), else 365.
    static int DaysInYear(int year);
    // `days` entries "0-0-0" joined with "*".
    static std::string Fresh(int days);

    DailyCalendar() = default;
    // Reads a stored text. An entry whose fields cannot all be read keeps the fields that can
    // (an unreadable solved flag reads as open); each damaged entry adds a line to `problems`.
    static DailyCalendar Parse(const std::string& text, std::vector<std::string>* problems = nullptr);

    // The stored text of every entry.
    std::string Text() const;
    int Size() const { return static_cast<int>(entries_.size()); }
    // Entry of day `day`, or an open entry when `day` lies outside the calendar.
    Entry At(int day) const;
    bool IsDone(int day) const { return At(day).done; }
    // Solved days among days first..last (inclusive; outside the calendar counts nothing).
    int CountDone(int first, int last) const;
    // A solved board of day `day`: solved, the lower time (0 on either side is none, so it never
    // replaces a stored time), the higher stars. False for a day outside the calendar.
    bool Save(int day, int time, int star);
    // Every entry open again, the number of entries kept (a new year).
    void Clear();
    // Appends open entries up to `days` (a calendar of a shorter year, or a cut text).
    void ExtendTo(int days);

private:
    std::vector<Entry> entries_;
};

// Where the days of a month fall on a grid of week rows, Sunday first.
struct MonthGrid {
    int firstWeekday = 0;    // weekday of the 1st, Sunday 0 .. Saturday 6: the cell of the 1st
    int days = 0;            // days of the month
    int firstDayOfYear = 1;  // day of year of the 1st

    static MonthGrid Of(int year, int month);
    // Day of month in cell `cell`, or 0 for a cell before the 1st or after the last day.
    int DayInCell(int cell) const;
    // Cells the month needs, from the first cell to its last day.
    int CellsUsed() const { return firstWeekday + days; }
};

// The monthly cups of the daily challenge and their texts.
namespace dailycups {

enum CupType { None = 1, Bronze = 2, Silver = 3, Gold = 4 };

// The cup of `solved` days of a month of `days` days: below 10 none, 10-19 bronze, 20 up to one
// short of every day silver, every day gold.
int CupOf(int solved, int days);
// "Solved n out of d", a line break, then what the next cup needs or "Gold is earned".
std::string CupText(int solved, int days);
// The cup the toast shows for `count` solved days: bronze above 9, silver from 20, gold from 30.
int ToastCup(int count);
// "January" .. "December".
const std::array<std::string, 12>& MonthNames();

}  // namespace dailycups
