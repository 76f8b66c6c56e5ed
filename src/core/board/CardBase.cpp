/*
 * Derives a tile's object name from its creation index: id 6 gives "3" and id 7 gives "3aa".
 */
#include "core/board/CardBase.h"

namespace board {

std::string TileName(int id)
{
    std::string name = std::to_string(id / 2);
    if (id % 2 != 0) name += "aa";
    return name;
}

}  // namespace board
