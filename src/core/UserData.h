#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/MapData.h"

// The "USER_DATA" progress string: one group "+unlocked-star-score" per campaign level, level 1
// first, with no other separator. Pure text work; SceneManager decides what a failure means.
namespace UserData {

// The groups of `records` in list order; a locked record writes 0, an unlocked one 1.
std::string Format(const std::vector<MapData>& records);

// A fresh string for `maxLevel` levels: level 1 unlocked, the others locked, nothing cleared.
// Always at least one group, so the fresh string reads back even for a zero level count.
std::string Fresh(int maxLevel);

// The records of `text`, Level = the group's 1-based position; extra parts of a group are ignored.
// nullopt (with the reason in `why`) when the text has no group, a group has fewer than three
// parts, or a part is not a decimal integer within int range.
std::optional<std::vector<MapData>> Parse(const std::string& text, std::string* why = nullptr);

}  // namespace UserData
