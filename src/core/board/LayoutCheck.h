#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/board/Layout.h"

namespace board {

// Why `layout` cannot be dealt on `layerCount` layers (lists of unequal or odd length, fewer than
// two slots, a slot off the grid or off the layers), or nothing when it can.
std::optional<std::string> CheckStructure(const Layout& layout, int layerCount);

// Whether a structurally sound layout looks right: no two tiles of a layer overlapping, every
// raised tile resting on the layer beneath, the board inside the play area at its fit, and a size
// the scale table knows. Answers one message per fault found.
std::vector<std::string> CheckGeometry(const Layout& layout, int layerCount);

}  // namespace board
