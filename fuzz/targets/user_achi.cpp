// The stored "USER_ACHI" statuses for a table of any size: a readable text keeps its statuses and
// writes back to the same reading.
#include "FuzzTarget.h"
#include "progression/AchievementTable.h"

MAHJONG_FUZZ_TARGET(user_achi)
{
    if (size == 0) return;
    const size_t rows = data[0];
    const std::string text = fuzzing::Text(data + 1, size - 1);
    std::string why;
    const auto statuses = achievements::Parse(text, rows, &why);
    if (!statuses) {
        FUZZ_CHECK(!why.empty());
        return;
    }
    FUZZ_CHECK(statuses->size() >= rows);
    const auto again = achievements::Parse(achievements::Format(*statuses), rows);
    FUZZ_CHECK(again && *again == *statuses);
}
