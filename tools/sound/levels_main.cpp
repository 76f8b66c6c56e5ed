// Prints the level figures of WAV files: peak and RMS in dBFS and the loudest momentary loudness
// and the active loudness in LUFS, one line per file, then the spreads over all of them.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "sound/Loudness.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.wav...\n", argv[0]);
        return 2;
    }
    double quietest = 1e9, loudest = -1e9, rmsLow = 1e9, rmsHigh = -1e9;
    int failed = 0;
    std::printf("%-24s %6s %3s %8s %7s %7s %10s %8s\n", "file", "rate", "ch", "seconds", "peak", "rms", "momentary",
                "active");
    for (int i = 1; i < argc; ++i) {
        std::vector<float> samples;
        int channels = 0, rate = 0;
        std::string error;
        if (!sound::Loudness::ReadWav(argv[i], samples, channels, rate, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failed;
            continue;
        }
        sound::Levels l = sound::Loudness::Measure(samples, channels, rate);
        std::string name = argv[i];
        name = name.substr(name.find_last_of('/') + 1);
        std::printf("%-24s %6d %3d %8.2f %7.1f %7.1f %10.1f %8.1f\n", name.c_str(), rate, channels,
                    double(samples.size()) / channels / rate, l.peakDb, l.rmsDb, l.momentaryLufs, l.activeLufs);
        quietest = std::min(quietest, l.activeLufs);
        loudest = std::max(loudest, l.activeLufs);
        rmsLow = std::min(rmsLow, l.rmsDb);
        rmsHigh = std::max(rmsHigh, l.rmsDb);
    }
    if (argc > 2 && loudest >= quietest) {
        std::printf("active loudness spread %.1f dB (%.1f .. %.1f LUFS)\n", loudest - quietest, quietest, loudest);
        std::printf("rms spread %.1f dB (%.1f .. %.1f dBFS)\n", rmsHigh - rmsLow, rmsLow, rmsHigh);
    }
    return failed ? 1 : 0;
}
