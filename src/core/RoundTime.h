#pragma once
#include <string>

// The round clock's text, "{0:00} : {1:00}": whole minutes (shown as 99 from 99 minutes on, so the
// text keeps its width) and the remaining seconds. Negative values read as 0.
std::string FormatRoundTime(int seconds);

// The loading screen's percent text for progress `value` (0..1): value x 100 rounded to the
// nearest whole number, halves to the even neighbour, then "%". Values outside 0..1 are clamped.
std::string FormatLoadingPercent(float value);
