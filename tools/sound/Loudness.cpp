/*
 * Measures the level of interleaved samples and loads 16-bit WAV data into that same layout.
 * Measure takes peak and RMS from the raw samples, then runs each channel through the two
 * KWeighting filters and adds the squared output into one power curve. Running totals over that
 * curve serve both the sliding momentary window and the 10 ms blocks behind the active figure.
 */
#include "sound/Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace sound {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Second-order filter whose state carries from sample to sample, so each channel needs its own
// instance, fed in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double Run(double x)
    {
        double y = b0 * x + z1;
        // z1 takes in the old z2, so it must be updated before z2 is overwritten.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the broadcast loudness weighting (a high shelf for the head, then a high
// pass), derived for any sample rate.
void KWeighting(int rate, Biquad& shelf, Biquad& highpass)
{
    {
        const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan(kPi * f0 / rate), vh = std::pow(10.0, gainDb / 20.0),
                     vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        shelf = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(kPi * f0 / rate);
        const double a0 = 1.0 + k / q + k * k;
        highpass = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
}

// Takes a squared amplitude, hence the factor 10; zero power gives the -200 floor instead of minus
// infinity.
double Db(double power)
{
    return power > 0 ? 10.0 * std::log10(power) : -200.0;
}

}  // namespace

Levels Loudness::Measure(const std::vector<float>& samples, int channels, int rate)
{
    Levels out;
    if (channels <= 0 || rate <= 0 || samples.empty()) return out;
    const size_t frames = samples.size() / size_t(channels);
    double peak = 0, sum = 0;
    for (float v : samples) {
        peak = std::max(peak, double(std::fabs(v)));
        sum += double(v) * v;
    }
    out.peakDb = peak > 0 ? 20.0 * std::log10(peak) : -200.0;
    out.rmsDb = Db(sum / double(samples.size()));

    // Weighted power per frame, channels summed; the window is zero-padded on both sides.
    const size_t window = size_t(0.4 * rate), hop = std::max<size_t>(1, size_t(0.01 * rate));
    std::vector<double> power(frames + 2 * window, 0.0);
    for (int ch = 0; ch < channels; ++ch) {
        Biquad shelf{}, highpass{};
        KWeighting(rate, shelf, highpass);
        for (size_t i = 0; i < frames; ++i) {
            double y = highpass.Run(shelf.Run(samples[i * size_t(channels) + size_t(ch)]));
            power[window + i] += y * y;
        }
        // Let the filters ring out into the padding.
        for (size_t i = 0; i < window; ++i) {
            double y = highpass.Run(shelf.Run(0.0));
            power[window + frames + i] += y * y;
        }
    }
    // prefix[i] is the sum of the first i powers, so a window's total is one subtraction, whatever
    // its length.
    std::vector<double> prefix(power.size() + 1, 0.0);
    for (size_t i = 0; i < power.size(); ++i) prefix[i + 1] = prefix[i] + power[i];
    // Each window is divided by its full length: 10 ms of steady weighted power fills a fortieth
    // of it and reads about 16 dB below a long tone.
    double loudest = 0;
    for (size_t start = 0; start + window <= power.size(); start += hop)
        loudest = std::max(loudest, (prefix[start + window] - prefix[start]) / double(window));
    out.momentaryLufs = loudest > 0 ? -0.691 + 10.0 * std::log10(loudest) : -200.0;

    const size_t block = std::max<size_t>(1, size_t(0.01 * rate));
    std::vector<double> blocks;
    // Blocks cover only the sound, not the padding or the filter ring-out; the last may be shorter
    // and is averaged over its own length.
    for (size_t start = window; start < window + frames; start += block) {
        size_t end = std::min(start + block, window + frames);
        blocks.push_back((prefix[end] - prefix[start]) / double(end - start));
    }
    const double top = blocks.empty() ? 0.0 : *std::max_element(blocks.begin(), blocks.end());
    double active = 0;
    size_t count = 0;
    // With a top of 0.04, blocks down to 0.0004 count. The test for p > 0 keeps silent blocks out
    // when top is 0.
    for (double p : blocks)
        if (p > 0 && p >= top * 0.01) active += p, ++count;  // within 20 dB of the loudest
    out.activeLufs = count ? -0.691 + 10.0 * std::log10(active / double(count)) : -200.0;
    return out;
}

bool Loudness::ReadWav(const std::string& path, std::vector<float>& samples, int& channels, int& rate,
                       std::string& error)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Builds the value from little-endian bytes, whatever the host's byte order; the caller must
    // make sure the bytes exist.
    auto u32 = [&](size_t at) {
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
               std::uint32_t(bytes[at + 3]) << 24;
    };
    auto u16 = [&](size_t at) { return unsigned(bytes[at]) | unsigned(bytes[at + 1]) << 8; };
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        error = path + " is not a WAV file";
        return false;
    }
    int bits = 0;
    channels = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + long(at), bytes.begin() + long(at) + 4);
        const size_t size = u32(at + 4), body = at + 8;
        // A chunk claiming more bytes than the file holds ends the search, which then reports no
        // sound data.
        if (body + size > bytes.size()) break;
        if (id == "fmt " && size >= 16) {
            if (u16(body) != 1) {
                error = path + " is not PCM";
                return false;
            }
            channels = int(u16(body + 2));
            rate = int(u32(body + 4));
            bits = int(u16(body + 14));
        } else if (id == "data") {
            // bits stays 0 until a format chunk has been read, so a data chunk that comes first is
            // refused here too.
            if (bits != 16 || channels <= 0) {
                error = path + " is not 16-bit PCM";
                return false;
            }
            samples.resize(size / 2);
            // The signed cast restores negative values: 0x8000 becomes -1.0 and 0x7FFF just under
            // 1.0.
            for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(std::int16_t(u16(body + 2 * i))) / 32768.0f;
            return true;
        }
        // Chunks start on even offsets, so a 5-byte body is followed by one pad byte.
        at = body + size + (size & 1);
    }
    error = path + " has no sound data";
    return false;
}

}  // namespace sound
