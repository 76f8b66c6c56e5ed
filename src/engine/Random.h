#pragma once
#include <cstdint>
#include <string>

namespace engine {

// The one random generator of the game; tests and the driver seed it.
class Random {
public:
    static void Seed(uint64_t seed);
    // Half-open [min, max); an empty or inverted range answers min.
    static int Range(int min, int max);
    // Closed [min, max].
    static float Range(float min, float max);
    // Uniform in [0, 1].
    static float Value();
    // 128 random bits as 32 lowercase hex digits (hyphenated 8-4-4-4-12 when `hyphens`), version-4 form.
    static std::string NewGuid(bool hyphens);
};

}  // namespace engine
