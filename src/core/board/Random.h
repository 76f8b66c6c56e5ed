#pragma once
#include <cstdint>
#include <functional>
#include <memory>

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

// A source that draws one fixed sequence from `seed`, the same on every platform and standard
// library (splitmix64 steps, a range taken by multiply-shift): what it deals can be dealt again
// exactly, here, in the browser and on a phone. Copies share the sequence.
inline RandomRange SeededRange(uint64_t seed)
{
    auto state = std::make_shared<uint64_t>(seed);
    return [state](int min, int max) {
        if (max <= min) return min;
        uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(min + static_cast<int64_t>(((z >> 32) * span) >> 32));
    };
}

}  // namespace board
