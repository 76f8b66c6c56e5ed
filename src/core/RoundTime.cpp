#include "core/RoundTime.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

std::string FormatRoundTime(int seconds)
{
    seconds = std::max(seconds, 0);
    int minutes = std::min(seconds / 60, 99);
    return fmt::format("{:02} : {:02}", minutes, seconds % 60);
}

std::string FormatLoadingPercent(float value)
{
    if (!(value >= 0)) value = 0;  // NaN too
    value = std::min(value, 1.0f);
    // Ties go to the even neighbour explicitly, whatever the floating-point rounding mode is.
    double scaled = static_cast<double>(value) * 100;
    double whole = std::floor(scaled);
    double rest = scaled - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2) != 0)) whole += 1;
    return std::to_string(static_cast<int>(whole)) + "%";
}
