/*
 * Adds instrument notes to a buffer sample by sample, on top of what is already there. A voice
 * turns its start and length from seconds into sample counts, computes a waveform times an
 * envelope and hands each value to the buffer; Edges, or the pad's own curves, bring the ends to
 * zero. Pluck and Wood also call Noise for the click of the attack. No state outlives a call, so
 * the same arguments give the same samples.
 */
#include "sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace sound::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Linear fade-in over `a` and fade-out over `r` seconds of a note lasting `dur`.
inline double Edges(double t, double dur, double a, double r)
{
    // The two ramps multiply where they overlap in a short note: with dur 0.1, a 0.08 and r 0.05,
    // t 0.06 gives 0.75 * 0.8 = 0.6. A zero length skips its ramp and so the division.
    double g = 1.0;
    if (a > 0 && t < a) g *= t / a;
    if (r > 0 && t > dur - r) g *= std::max(0.0, (dur - t) / r);
    return g;
}

// Xorshift noise scaled to -1..1. A state of zero would stay zero for good, so the seed must not
// be zero.
struct Rng {
    std::uint32_t x;
    float Next()
    {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        return float(x) / 4294967296.0f * 2.0f - 1.0f;
    }
};

}  // namespace

double Midi(double note)
{
    // Twelve steps double the frequency, so 81 gives 880 Hz; fractional notes fall between the
    // semitones.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void Pluck(Buffer& b, double t0, double freq, float amp, double decay, float bright, float vibrato, float bend)
{
    // After 4.5 decay times the fundamental is down to about 1%, so the closing fade cuts off very
    // little.
    const double dur = decay * 4.5;
    const long start = long(t0 * b.rate), n = long(dur * b.rate);
    // Keeps the harmonics below 0.45 of the sample rate, with 2% to spare for vibrato, and within
    // the arrays of 12. At 44100 Hz a 3000 Hz note gets 6.
    const int partials = std::clamp(int(b.rate * 0.45 / (freq * 1.02)), 1, 12);
    double a[12], env[12], mul[12];
    double norm = 0;
    for (int k = 0; k < partials; ++k) {
        int h = k + 1;
        // The sine gives the levels of a string plucked at 21% of its length; a higher `bright`
        // makes the upper harmonics fall off more slowly.
        a[k] = std::fabs(std::sin(M_PI * h * 0.21)) / std::pow(double(h), 2.0 - bright);
        env[k] = 1.0;
        // A factor per sample, so the loop needs no exp for each harmonic. Higher ones die sooner:
        // with decay 1.6 and bright 0.6 the second harmonic gets 1.6 / 1.77, about 0.9 s.
        mul[k] = std::exp(-1.0 / ((decay / (1.0 + 1.1 * k * (1.3 - bright))) * b.rate));
        norm += a[k];
    }
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / b.rate;
        double vib = vibrato * 0.0028 * std::clamp((t - 0.25) / 0.4, 0.0, 1.0) * std::sin(kTwoPi * 5.3 * t);
        // A bend holds the low pitch for 0.08 s and reaches the full pitch at 0.30 s.
        double rise = bend != 0 ? std::pow(2.0, -bend / 12.0 * (1.0 - std::clamp((t - 0.08) / 0.22, 0.0, 1.0))) : 1.0;
        double f = freq * rise * (1.0 - 0.006 * std::exp(-t / 0.035) + vib);
        // The pitch changes during the note, so the phase is summed step by step; freq * t would
        // jump. Taking off a whole turn leaves the harmonics unchanged.
        phase += kTwoPi * f / b.rate;
        if (phase > kTwoPi) phase -= kTwoPi;
        // Harmonics by the Chebyshev recurrence: sin(h x) from sin(x) and cos(x).
        double s1 = std::sin(phase), c2 = 2 * std::cos(phase), sPrev = 0, sCur = s1;
        double v = 0;
        for (int k = 0; k < partials; ++k) {
            v += a[k] * env[k] * sCur;
            env[k] *= mul[k];
            double next = c2 * sCur - sPrev;
            sPrev = sCur, sCur = next;
        }
        // Dividing by the sum of the levels keeps the string itself within `amp`, however many
        // harmonics it has.
        b.Add(start + i, float(amp * Edges(t, dur, 0.0015, 0.05) * v / norm));
    }
    Noise(b, t0, 0.03, std::min(4000.0, freq * 6), 0.8, amp * 0.12f, 0.006, std::uint32_t(freq * 977));
}

void Bell(Buffer& b, double t0, double freq, float amp, double decay)
{
    static const double ratio[5] = {1.0, 2.0, 2.76, 4.07, 5.40};
    static const double level[5] = {1.0, 0.45, 0.40, 0.22, 0.12};
    static const double life[5] = {1.0, 0.7, 0.5, 0.33, 0.22};
    const double dur = decay * 4.5;
    const long start = long(t0 * b.rate), n = long(dur * b.rate);
    for (int k = 0; k < 5; ++k) {
        double f = freq * ratio[k];
        // Leaves out a partial too close to half the sample rate, where it would alias: at 44100
        // Hz the limit is 19845 Hz.
        if (f > b.rate * 0.45) continue;
        double w = kTwoPi * f / b.rate;
        for (long i = 0; i < n; ++i) {
            double t = double(i) / b.rate;
            b.Add(start + i, float(amp * level[k] * 0.6 * Edges(t, dur, 0.001, 0.05) *
                                   std::exp(-t / (decay * life[k])) * std::sin(w * i)));
        }
    }
}

void Chime(Buffer& b, double t0, double freq, float amp, double decay, double ratio, double index)
{
    const double dur = decay * 4.5;
    const long start = long(t0 * b.rate), n = long(dur * b.rate);
    for (long i = 0; i < n; ++i) {
        double t = double(i) / b.rate;
        // The modulation fades in about a third of the time the level takes, so the chime starts
        // bright and ends close to a plain sine.
        double I = index * std::exp(-t / (decay * 0.35));
        double v = std::sin(kTwoPi * freq * t + I * std::sin(kTwoPi * freq * ratio * t));
        b.Add(start + i, float(amp * Edges(t, dur, 0.001, 0.05) * std::exp(-t / decay) * v));
    }
}

void Glide(Buffer& b, double t0, double dur, double f0, double f1, float amp, double attack, double release,
           float vibratoDepth)
{
    const long start = long(t0 * b.rate), n = long(dur * b.rate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / b.rate;
        // Equal times give equal pitch steps: from 200 to 800 Hz the middle of the note is at 400.
        // f0 divides, so it must not be zero.
        double f = f0 * std::pow(f1 / f0, t / dur) * (1.0 + vibratoDepth * std::sin(kTwoPi * 5.5 * t));
        phase += kTwoPi * f / b.rate;
        b.Add(start + i, float(amp * Edges(t, dur, attack, release) * (std::sin(phase) + 0.12 * std::sin(2 * phase))));
    }
}

void Pad(Buffer& b, double t0, double dur, double freq, float amp, double attack, double release)
{
    const long start = long(t0 * b.rate), n = long(dur * b.rate);
    // Three nearly equal pitches beat slowly against each other, about 0.7 times a second at 220
    // Hz, and the fourth adds a quiet octave.
    const double det[4] = {0.997, 1.0, 1.0031, 2.0};
    const double lvl[4] = {0.33, 0.34, 0.33, 0.12};
    for (int k = 0; k < 4; ++k) {
        double w = kTwoPi * freq * det[k] / b.rate;
        double ph = k * 1.3;
        for (long i = 0; i < n; ++i) {
            double t = double(i) / b.rate;
            double e = 1.0;
            // Squared sines start and end with zero slope, which makes the swell softer than the
            // straight ramps of Edges.
            if (t < attack) e = std::pow(std::sin(M_PI / 2 * t / attack), 2);
            if (t > dur - release) e *= std::pow(std::sin(M_PI / 2 * std::max(0.0, dur - t) / release), 2);
            b.Add(start + i, float(amp * lvl[k] * e * std::sin(w * i + ph)));
        }
    }
}

void Horn(Buffer& b, double t0, double dur, double freq, float amp)
{
    const long start = long(t0 * b.rate), n = long(dur * b.rate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / b.rate;
        double bright = 0.35 + 0.65 * std::min(1.0, t / 0.09);
        phase += kTwoPi * freq * (1.0 + 0.003 * std::sin(kTwoPi * 5 * t) * std::min(1.0, t / 0.3)) / b.rate;
        double v = 0, norm = 0;
        for (int h = 1; h <= 6; ++h) {
            if (freq * h > b.rate * 0.45) break;
            // While `bright` is low the upper harmonics nearly vanish: the third starts at 0.35 *
            // 0.35 / 3 = 0.04 and reaches 0.33 after 0.09 s. `norm` counts the full levels, so the
            // start is quieter as well as duller.
            double a = std::pow(bright, h - 1) / h;
            v += a * std::sin(phase * h);
            norm += 1.0 / h;
        }
        b.Add(start + i, float(amp * Edges(t, dur, 0.02, 0.12) * v / norm * 1.6));
    }
}

void Noise(Buffer& b, double t0, double dur, double centre, double width, float amp, double decay, std::uint32_t seed,
           double attack)
{
    const long start = long(t0 * b.rate), n = long(dur * b.rate);
    // Replaces a zero seed, on which the generator would stand still.
    Rng rng{seed ? seed : 12345u};
    double f = 2 * std::sin(M_PI * std::min(centre, b.rate * 0.24) / b.rate);
    double q = std::clamp(width, 0.05, 1.8);
    double low = 0, band = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / b.rate;
        double x = rng.Next();
        // One step of a state-variable filter. The order matters: `high` uses the new `low` but
        // the old `band`, and the band output is what is heard.
        low += f * band;
        double high = x - low - q * band;
        band += f * high;
        // Short bursts get a fade-out of 30% of their length instead of 20 ms, so a 12 ms knock
        // fades over 3.6 ms.
        b.Add(start + i,
              float(amp * Edges(t, dur, attack, std::min(0.02, dur * 0.3)) * std::exp(-t / decay) * band * 1.5));
    }
}

void Wood(Buffer& b, double t0, double freq, float amp, double decay)
{
    static const double ratio[3] = {1.0, 2.57, 4.21};
    static const double level[3] = {1.0, 0.45, 0.2};
    const double dur = decay * 6;
    const long start = long(t0 * b.rate), n = long(dur * b.rate);
    for (int k = 0; k < 3; ++k) {
        double w = kTwoPi * freq * ratio[k] / b.rate;
        for (long i = 0; i < n; ++i) {
            double t = double(i) / b.rate;
            // The upper partials die faster, in 1/1.7 and 1/2.4 of the decay, leaving the base
            // tone last.
            b.Add(start + i, float(amp * level[k] * Edges(t, dur, 0.0008, 0.01) *
                                   std::exp(-t / (decay / (1 + k * 0.7))) * std::sin(w * i)));
        }
    }
    Noise(b, t0, 0.012, freq * 3, 1.0, amp * 0.25f, 0.003, std::uint32_t(freq * 31));
}

void Thump(Buffer& b, double t0, double f0, double f1, float amp, double decay)
{
    const double dur = decay * 5;
    const long start = long(t0 * b.rate), n = long(dur * b.rate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / b.rate;
        // The pitch falls faster than the level: after 0.4 decay times only 37% of the gap to f1
        // is left.
        double f = f1 + (f0 - f1) * std::exp(-t / (decay * 0.4));
        phase += kTwoPi * f / b.rate;
        b.Add(start + i, float(amp * Edges(t, dur, 0.002, 0.03) * std::exp(-t / decay) * std::sin(phase)));
    }
}

}  // namespace sound::synth
