// The stored "Calendar" text of the daily challenge, then what the daily screen does with it: a
// saved day, the counts of solved days, a new year. What is read writes back to the same reading.
#include "FuzzTarget.h"
#include "progression/DailyCalendar.h"

MAHJONG_FUZZ_TARGET(calendar)
{
    std::vector<std::string> problems;
    DailyCalendar calendar = DailyCalendar::Parse(fuzzing::Text(data, size), &problems);
    const std::string text = calendar.Text();
    std::vector<std::string> again;
    FUZZ_CHECK(DailyCalendar::Parse(text, &again).Text() == text);
    FUZZ_CHECK(again.empty());

    // The daily screen saves a solved day of the calendar it read, and counts the solved days.
    const int day = size > 0 ? data[0] + 1 : 1;
    if (calendar.Save(day, size > 1 ? data[1] : 0, size > 2 ? data[2] % 4 : 0)) FUZZ_CHECK(calendar.IsDone(day));
    const int done = calendar.CountDone(1, calendar.Size());
    FUZZ_CHECK(done >= 0 && done <= calendar.Size());
    calendar.Clear();
    FUZZ_CHECK(calendar.CountDone(1, calendar.Size()) == 0);
}
