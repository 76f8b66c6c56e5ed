/*
 * Prepares sample buffers for output and writes them as 16-bit WAV files. The finishing steps
 * change a buffer in place and are separate calls, so their order is the caller's: trimming after
 * fading would measure and cut an already faded end. Both Write methods go through WritePcm, which
 * lays down the 44-byte header and then the interleaved samples.
 */
#include "sound/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace sound {
namespace {

// Shifts put the low byte first, as WAV requires, whatever the byte order of the machine.
void Put32(std::ofstream& f, std::uint32_t v)
{
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    f.write(reinterpret_cast<const char*>(b), 4);
}

void Put16(std::ofstream& f, std::uint16_t v)
{
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    f.write(reinterpret_cast<const char*>(b), 2);
}

}  // namespace

void WavWriter::Normalise(Buffer& b, float peakDb)
{
    float peak = 0;
    for (float v : b.s) peak = std::max(peak, std::fabs(v));
    // Silence has no peak to divide by, so it is left as it is.
    if (peak <= 0) return;
    float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
    for (float& v : b.s) v *= gain;
}

void WavWriter::FadeEdges(Buffer& b, double in, double out)
{
    size_t ni = std::min(b.s.size(), size_t(in * b.rate)), no = std::min(b.s.size(), size_t(out * b.rate));
    // The first sample becomes 0 and full level comes just after the ramp: four samples get 0,
    // 0.25, 0.5 and 0.75. A zero length runs no loop and so divides by nothing.
    for (size_t i = 0; i < ni; ++i) b.s[i] *= float(i) / ni;
    for (size_t i = 0; i < no; ++i) b.s[b.s.size() - 1 - i] *= float(i) / no;
}

void WavWriter::TrimTail(Buffer& b)
{
    float peak = 0;
    for (float v : b.s) peak = std::max(peak, std::fabs(v));
    // The threshold is relative to the buffer's own peak, so a quiet sound is not cut earlier than
    // a loud one.
    float floor = peak * 0.0003f;
    size_t last = 0;
    for (size_t i = 0; i < b.s.size(); ++i)
        if (std::fabs(b.s[i]) > floor) last = i;
    b.s.resize(std::min(b.s.size(), last + size_t(0.02 * b.rate)));
}

namespace {

bool WritePcm(const std::string& path, int rate, const std::vector<const Buffer*>& channels)
{
    std::error_code ec;
    // An error here is not reported by itself; if the folder is unusable, opening the file fails
    // below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream f(path, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    // The first channel sets the length; a shorter one is filled up with silence.
    const size_t frames = channels.front()->s.size();
    const std::uint16_t count = std::uint16_t(channels.size());
    const std::uint32_t bytes = std::uint32_t(frames * 2 * count);
    f.write("RIFF", 4);
    // Counts what follows this field: 36 header bytes plus the data. One second of stereo at 44100
    // Hz has 176400 data bytes, so 176436 is written.
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, count);
    Put32(f, std::uint32_t(rate));
    Put32(f, std::uint32_t(rate * 2 * count));
    Put16(f, std::uint16_t(2 * count));
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, bytes);
    for (size_t i = 0; i < frames; ++i)
        for (const Buffer* c : channels) {
            float v = i < c->s.size() ? c->s[i] : 0.0f;
            // Clamping comes first, because a value beyond full scale would wrap round to the
            // opposite sign in 16 bits.
            Put16(f, static_cast<std::uint16_t>(std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
        }
    return bool(f);
}

}  // namespace

bool WavWriter::Write(const std::string& path, const Buffer& b)
{
    return WritePcm(path, b.rate, {&b});
}

bool WavWriter::WriteStereo(const std::string& path, const Buffer& left, const Buffer& right)
{
    return WritePcm(path, left.rate, {&left, &right});
}

}  // namespace sound
