#pragma once
#include <string>

#include "sound/Buffer.h"

namespace sound {

// Finishing and writing of sounds: level, edge fades and 16-bit PCM WAV files (mono or stereo).
class WavWriter {
public:
    // Scales the buffer so its peak is `peakDb` dBFS (silence stays silence).
    static void Normalise(Buffer& b, float peakDb);
    // Fades the first `in` and last `out` seconds to zero.
    static void FadeEdges(Buffer& b, double in, double out);
    // Drops the silent tail after the last sample above -70 dB (plus a short margin).
    static void TrimTail(Buffer& b);
    // Writes the buffer as 16-bit PCM (creating parent folders); false on failure.
    static bool Write(const std::string& path, const Buffer& b);
    // Writes two buffers of one rate and length as a 16-bit PCM stereo file; false on failure.
    static bool WriteStereo(const std::string& path, const Buffer& left, const Buffer& right);
};

}  // namespace sound
