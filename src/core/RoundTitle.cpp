/*
 * Builds the play screen's title text. A daily title falls back to the bare name when the year or
 * day is out of range.
 */
#include "core/RoundTitle.h"

#include "config/Lang.h"
#include "engine/WallClock.h"

namespace roundtitle {

std::string Level(int shown)
{
    return TovrelGames::i18n::Lang::Format("LEVEL {0}", shown);
}

std::string Daily(int year, int dayOfYear, bool chinese)
{
    if (year < 1 || dayOfYear < 1 || dayOfYear > 366) return chinese ? "每日挑战" : "Daily";
    // Day 1 adds nothing to 1 January; day 102 of 2023 adds 101 days and gives 4/12.
    const engine::DateTime day = engine::DateTime::FromParts(year, 1, 1).AddDays(dayOfYear - 1);
    const std::string month = std::to_string(day.Month()), date = std::to_string(day.Day());
    return chinese ? "每日挑战 " + month + "月" + date + "日" : "Daily " + month + "/" + date;
}

}  // namespace roundtitle
