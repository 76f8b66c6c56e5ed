/*
 * Builds the goal table, tests whether a row's goal is met and turns the statuses to and from
 * stored text. Format joins them with '-' and Parse splits them again. A status belongs to its row
 * by position alone, so a row added anywhere but at the end shifts what saved text means.
 */
#include "progression/AchievementTable.h"

#include <charconv>

namespace achievements {

namespace {

std::string FillThreshold(const std::string& format, int threshold)
{
    std::string text = format;
    size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(threshold));
    return text;
}

}  // namespace

std::vector<Row> BuildTable(const std::vector<std::string>& mapNames, const std::string& mapAchi)
{
    std::vector<Row> rows = {
        {.title = "First Game", .des = "Clear first game"},
        {.title = "First Hint", .des = "First time using Hint"},
        {.title = "First Shuffle", .des = "First time using Shuffle"},
    };
    for (size_t m = 0; m < mapNames.size(); ++m) {
        // Counts the levels in the worlds before this one: for m = 2, a threshold t gives
        // realLevel 2 * kLevelsPerWorld + t.
        const int block = kLevelsPerWorld * int(m);
        for (int threshold : kMapThresholds)
            rows.push_back({.title = mapNames[m],
                            .des = FillThreshold(mapAchi, threshold),
                            .currentLevel = threshold,
                            .blockLevel = block,
                            .realLevel = block + threshold});
    }
    return rows;
}

bool IsGet(int index, int status, const Row& row, int wonInWorld)
{
    // A fixed row answers whether it is already marked, a world row whether it can be marked now,
    // so a marked world row answers false.
    if (index < kFixedRows) return status == Reached;
    return status == Open && row.currentLevel > 0 && wonInWorld >= row.currentLevel;
}

std::optional<std::vector<int>> Parse(const std::string& text, size_t rows, std::string* why)
{
    std::vector<int> statuses;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('-', start);
        if (end == std::string::npos) end = text.size();
        // Empty parts are skipped: "" gives no statuses and "1--2" reads as 1, 2.
        if (end > start) {
            int value = 0;
            const char* first = text.data() + start;
            const char* last = text.data() + end;
            auto [stop, error] = std::from_chars(first, last, value);
            // For "12x" from_chars reads 12 without an error, so only the check of `stop` refuses
            // it.
            if (error != std::errc() || stop != last) {
                if (why)
                    *why = "part " + std::to_string(statuses.size() + 1) + " \"" + std::string(first, last) +
                           "\" is not a whole number";
                return std::nullopt;
            }
            statuses.push_back(value);
        }
        start = end + 1;
    }
    // The list only grows; statuses beyond the rows stay, and Format writes them back.
    if (statuses.size() < rows) statuses.resize(rows, Open);
    return statuses;
}

std::string Format(const std::vector<int>& statuses)
{
    std::string text;
    for (size_t i = 0; i < statuses.size(); ++i) {
        if (i) text += '-';
        text += std::to_string(statuses[i]);
    }
    return text;
}

}  // namespace achievements
