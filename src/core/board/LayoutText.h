#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/board/Layout.h"

namespace board {

// Every loaded layout of a set of folders, as the x, y and z lists of each level in load order.
struct LayoutLists {
    std::vector<std::vector<int>> x, y, z;
};

// Parses a bracketed list such as "[12, 14 ,16]"; parts that are not integers are skipped.
std::vector<int> ParseIntList(const std::string& text);

// Appends one folder's (name, text) resources to `out` in level order; answers the problems found.
std::vector<std::string> AppendLayoutFolder(std::vector<std::pair<std::string, std::string>> resources,
                                            LayoutLists& out);

// The campaign folders to load for `maxLevel` levels, ten levels a folder, in load order.
std::vector<std::string> CampaignFolders(int maxLevel);

// The sixteen daily-pack folders in load order.
std::vector<std::string> DailyFolders();

}  // namespace board
