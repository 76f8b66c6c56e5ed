/*
 * Adds a decaying room sound to a buffer: six combs read the dry samples in parallel and sum into
 * a separate wet signal, three delay stages then smear that in series, and only at the end is it
 * mixed in. The buffer keeps its length, so a tail needs room already left at its end.
 */
#include "sound/Reverb.h"

#include <vector>

namespace sound {

void Reverb::Apply(Buffer& b) const
{
    const double k = b.rate / 44100.0;
    const int combLen[6] = {1116, 1188, 1277, 1356, 1422, 1491};
    const int apLen[3] = {556, 441, 341};
    const size_t n = b.s.size();
    std::vector<float> wet(n, 0.0f);
    const float feedback = 0.70f + 0.12f * size_;
    for (int c = 0; c < 6; ++c) {
        // Size 1 at 44100 Hz gives lines of 1117 to 1492 samples and a feedback of 0.82; the added
        // one keeps a line from being empty.
        std::vector<float> line(size_t(combLen[c] * k * (0.6 + 0.4 * size_)) + 1, 0.0f);
        size_t pos = 0;
        float store = 0;
        for (size_t i = 0; i < n; ++i) {
            float out = line[pos];
            store = out * (1 - damp_) + store * damp_;
            line[pos] = b.s[i] + store * feedback;
            wet[i] += out / 6.0f;
            if (++pos == line.size()) pos = 0;
        }
    }
    for (int a = 0; a < 3; ++a) {
        std::vector<float> line(size_t(apLen[a] * k) + 1, 0.0f);
        size_t pos = 0;
        for (size_t i = 0; i < n; ++i) {
            float buf = line[pos];
            float in = wet[i];
            line[pos] = in + buf * 0.5f;
            wet[i] = buf - in * 0.5f;
            if (++pos == line.size()) pos = 0;
        }
    }
    for (size_t i = 0; i < n; ++i) b.s[i] += wet[i] * wet_;
}

}  // namespace sound
