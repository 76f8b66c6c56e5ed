#pragma once
#include <string>
#include <vector>

namespace sound {

// Level figures of a sound: sample peak, plain RMS over the whole sound, the loudest momentary
// loudness (K-weighted, 400 ms window, channels summed; silence before and after the sound counts
// in the window, so a short click reads quieter than a held tone of equal peak), and the active
// loudness the game's effects are levelled to.
struct Levels {
    double peakDb = -200;  // dBFS
    double rmsDb = -200;   // dBFS
    double momentaryLufs = -200;
    // K-weighted loudness while the sound sounds: the mean over the 10 ms blocks within 20 dB of
    // the loudest block. Short and long sounds that read the same here sound about as loud.
    double activeLufs = -200;
};

class Loudness {
public:
    // `samples` interleaved, `channels` of them per frame, at `rate` Hz.
    static Levels Measure(const std::vector<float>& samples, int channels, int rate);
    // Reads a 16-bit PCM WAV (any channel count) into interleaved samples in -1..1; false with
    // `error` set when the file is missing or not such a WAV.
    static bool ReadWav(const std::string& path, std::vector<float>& samples, int& channels, int& rate,
                        std::string& error);
};

}  // namespace sound
