#pragma once
#include <string>

namespace board {

// A tile's logical record: its face, layer, free flag and cell. Two tiles match when their faces
// are equal; the free flag is only valid right after a free-tile update.
struct CardBase {
    int CardIndex = 0;  // face: index into the round's tile set
    int CardLayer = 0;  // 0 = bottom
    bool CanClick = false;
    int Position = 0;  // (y - 1) * 20 + (x - 1)
};

// The object name of tile `id`: ids are creation indices, so pair k is "k" (id 2k) and "kaa" (id 2k + 1).
std::string TileName(int id);

}  // namespace board
