#pragma once
#include <functional>

namespace board {

// A source of uniform integers in [min, max); an empty or inverted range answers min. The game
// passes its own generator, tests a seeded one, so every deal and shuffle can be replayed.
using RandomRange = std::function<int(int min, int max)>;

// Draws from `random` in [min, max), kept inside the range even when the source strays from its
// contract (or is empty), so a bad generator can never index past the end of a pool.
inline int Draw(const RandomRange& random, int min, int max)
{
    if (max <= min || !random) return min;
    int value = random(min, max);
    if (value < min) return min;
    if (value >= max) return max - 1;
    return value;
}

}  // namespace board
