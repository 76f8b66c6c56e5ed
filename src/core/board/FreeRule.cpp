/*
 * Tests whether two cells are too close for tiles on one layer, using offsets between cell
 * numbers.
 */
#include "core/board/FreeRule.h"

namespace board::rule {

bool FilterRemoves(int chosen, int cell)
{
    int offset = cell - chosen;
    if (offset == 0 || offset == kRow || offset == -kRow) return true;
    // Cell 19 ends row 0, so cell 20, which starts the next row, stays a candidate although its
    // offset is 1.
    bool rightOpen = (chosen + 1) % kRow != 0;
    if (rightOpen && (offset == 1 || offset == 1 + kRow || offset == 1 - kRow)) return true;
    bool leftOpen = chosen % kRow != 0;
    return leftOpen && (offset == -1 || offset == kRow - 1 || offset == -kRow - 1);
}

}  // namespace board::rule
