#pragma once
#include <optional>
#include <string>
#include <vector>

// The fixed goals of the achievement screen and the "USER_ACHI" status string. Plain data and
// pure functions, so the rules can be checked without a scene.
namespace achievements {

// Status of a goal: open, reached with its gift waiting, gift taken.
enum Status : int { Open = 0, Reached = 1, Taken = 2 };

// Rows 0..2: the first won round, the first hint, the first shuffle.
constexpr int kFirstWin = 0, kFirstHint = 1, kFirstShuffle = 2, kFixedRows = 3;
// Level thresholds of the four goals of every world, and the levels in a world.
constexpr int kMapThresholds[] = {10, 20, 40, 60};
constexpr int kLevelsPerWorld = 60;

struct Row {
    std::string title;
    std::string des;
    int currentLevel = 0;  // levels of the world to clear (0 for the fixed goals)
    int blockLevel = 0;    // levels before the world
    int realLevel = 0;     // the campaign level that reaches the goal
};

// The table: the three fixed goals, then four goals per world name in list order; `mapAchi`
// holds "{0}" where the threshold goes.
std::vector<Row> BuildTable(const std::vector<std::string>& mapNames, const std::string& mapAchi);

// Whether row `index` counts as reached: the fixed rows when their status is Reached; a world
// row when it is still Open and `wonInWorld`, the levels won of its world, reaches its threshold.
// (Levels won, not the highest level reached: starting a level is not clearing it.)
bool IsGet(int index, int status, const Row& row, int wonInWorld);

// The statuses stored in `text` ("1-0-2"), padded with Open to `rows`; more stored statuses than
// rows are kept. Absent or empty text reads as all Open. A part that is not a decimal integer
// makes the whole text unreadable: nullopt, with the reason in `why`.
std::optional<std::vector<int>> Parse(const std::string& text, size_t rows, std::string* why = nullptr);
// The statuses joined with "-".
std::string Format(const std::vector<int>& statuses);

}  // namespace achievements
