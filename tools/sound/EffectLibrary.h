#pragma once
#include <string>
#include <vector>

#include "sound/Buffer.h"

namespace sound {

// The game's sound effects, one per sound id, each synthesised and finished (reverb, level,
// fades) ready to write.
class EffectLibrary {
public:
    // The effect names in sound-id order (0 = FlipCard ... 14 = star3).
    static const std::vector<std::string>& Names();
    // The finished effect of id 0..14.
    static Buffer Make(int id);
    // Scales an effect to the common active loudness, kEffectLoudness, keeping its peak at or
    // below kPeakCeiling dBFS.
    static void Level(Buffer& b);

    static constexpr double kEffectLoudness = -16.5;  // LUFS while the effect sounds
    static constexpr double kPeakCeiling = -1.0;      // dBFS
};

}  // namespace sound
