#pragma once
#include <string>

// The play screen's title: the level the player chose on the map, or the daily board's date.
namespace roundtitle {

// "LEVEL 601": `shown` is the number the map showed, a faker level's own number included.
std::string Level(int shown);
// "Daily 4/12" / "每日挑战 4月12日" (`chinese`): day `dayOfYear` (1-based) of `year`, month
// and day without leading zeros.
std::string Daily(int year, int dayOfYear, bool chinese);

}  // namespace roundtitle
