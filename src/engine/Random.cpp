#include "engine/Random.h"

#include <algorithm>
#include <mutex>
#include <random>

namespace engine {

namespace {

// The generator and its lock. Ranges are derived from raw 64-bit draws by hand rather than
// through the standard distributions, whose output differs between standard libraries: a seed
// must replay the same game on desktop and on Android.
struct RandomState {
    std::mutex mutex;
    std::mt19937_64 engine{std::random_device{}()};
};

RandomState& State()
{
    static RandomState* state = new RandomState;
    return *state;
}

uint64_t Next()
{
    RandomState& state = State();
    std::lock_guard lock(state.mutex);
    return state.engine();
}

// Unbiased draw in [0, bound) for bound > 0 (rejection of the short tail).
uint64_t Below(uint64_t bound)
{
    uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    RandomState& state = State();
    std::lock_guard lock(state.mutex);
    uint64_t draw;
    do {
        draw = state.engine();
    } while (draw >= limit);
    return draw % bound;
}

}  // namespace

void Random::Seed(uint64_t seed)
{
    RandomState& state = State();
    std::lock_guard lock(state.mutex);
    state.engine.seed(seed);
}

int Random::Range(int min, int max)
{
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Below(span)));
}

float Random::Range(float min, float max)
{
    float value = min + (max - min) * Value();
    // Rounding may step just past an end; keep the closed range closed.
    float low = std::min(min, max);
    float high = std::max(min, max);
    return std::clamp(value, low, high);
}

float Random::Value()
{
    // 24 bits fill a float mantissa exactly; dividing by 2^24 - 1 makes both ends reachable.
    constexpr float steps = static_cast<float>((1u << 24) - 1);
    return static_cast<float>(Next() >> 40) / steps;
}

std::string Random::NewGuid(bool hyphens)
{
    uint64_t high = Next();
    uint64_t low = Next();
    high = (high & ~0xF000ull) | 0x4000ull;                       // version 4
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // RFC 4122 variant
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 32; ++i) {
        uint64_t word = i < 16 ? high : low;
        int shift = 60 - 4 * (i % 16);
        if (hyphens && (i == 8 || i == 12 || i == 16 || i == 20)) out += '-';
        out += digits[(word >> shift) & 0xF];
    }
    return out;
}

}  // namespace engine
