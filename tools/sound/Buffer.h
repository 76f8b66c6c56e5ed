#pragma once
#include <cstddef>
#include <vector>

namespace sound {

// Mono samples at a sample rate; sounds are mixed into it by adding.
struct Buffer {
    int rate = 44100;
    std::vector<float> s;

    Buffer(int sampleRate, double seconds) : rate(sampleRate), s(size_t(seconds * sampleRate + 0.5), 0.0f) {}
    double Seconds() const { return double(s.size()) / rate; }
    // Adds v at sample i when it is inside.
    void Add(long i, float v)
    {
        if (i >= 0 && size_t(i) < s.size()) s[size_t(i)] += v;
    }
};

}  // namespace sound
