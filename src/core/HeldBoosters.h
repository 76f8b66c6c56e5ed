#pragma once
#include <string>

// Boosters the player wins outside a round (the start pop-up's reward box, the lucky wheel) are
// kept in "num_boosters_" + type until a round uses them: held hints join the round's own hint
// counter when a board is dealt, and a held shuffle is spent by the next shuffle the player asks for.
namespace heldboosters {

// The booster types: a hint (0) and a shuffle (1).
constexpr int kHint = 0, kShuffle = 1;

// The preference key counting held boosters of `type`.
inline std::string CountKey(int type)
{
    return "num_boosters_" + std::to_string(type);
}

// Moves every held hint booster onto the hints ("HINT"); answers how many moved.
int MoveHintsToRound();
// Spends one held shuffle booster; false when none is held.
bool SpendShuffle();

}  // namespace heldboosters
