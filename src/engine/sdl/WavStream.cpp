/*
 * Streams a WAV file as an endless loop in the mix format while holding one piece of it in memory.
 * Open walks the RIFF chunks, settles the sample format and the block size, creates the SDL audio
 * stream and feeds it a first piece. After that Read drains converted sound from the stream and
 * calls Feed whenever it runs short; Feed reads whole blocks, decodes them first if they are IMA
 * ADPCM, and goes back to the start of the data at its end. Open must have succeeded before Read
 * is called, as both rely on the file handle, the stream and the block sizes it sets.
 */
#include "engine/sdl/WavStream.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/sdl/AudioMixer.h"

namespace engine::sdl {

namespace {

// Built byte by byte, so the result depends neither on the host's byte order nor on the alignment
// of `p`.
uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

constexpr uint16_t kPcm = 1, kFloat = 3, kImaAdpcm = 0x11, kExtensible = 0xFFFE;

// IMA ADPCM: each 4-bit code moves the sample by a step that grows and shrinks with the codes.
constexpr int16_t kImaSteps[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by a code's low three bits: codes of small movement shrink the step slowly, large ones
// raise it by up to eight places.
constexpr int kImaIndexMove[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// The frames of one IMA ADPCM block of `channels`: per channel a header (the first sample and
// the step's index), then groups of four bytes (eight codes) of each channel in turn.
int ImaFrames(int blockAlign, int channels)
{
    // Each data byte holds two codes and the header adds one frame: a mono block of 1024 bytes
    // gives (1024 - 4) * 2 + 1 = 2041.
    return (blockAlign - 4 * channels) * 2 / channels + 1;
}

// Writes ImaFrames frames to `out`, interleaved. Every block carries its own starting sample and
// index, so blocks decode independently and the loop can return to the first one without carrying
// state over.
void DecodeImaBlock(const uint8_t* in, int blockAlign, int channels, int16_t* out)
{
    const int frames = ImaFrames(blockAlign, channels);
    for (int c = 0; c < channels; ++c) {
        const uint8_t* head = in + 4 * c;
        int sample = int16_t(Le16(head));
        // The index comes from the file, so it is clamped to stay inside the 89 steps.
        int index = std::clamp(int(head[2]), 0, 88);
        out[c] = int16_t(sample);
        int frame = 1;
        // The stride passes over the other channel's four bytes, so each channel is decoded
        // through the whole block in turn.
        for (const uint8_t* group = in + 4 * channels + 4 * c; frame < frames; group += 4 * channels)
            for (int b = 0; b < 8 && frame < frames; ++b, ++frame) {
                // The low half of each byte comes first.
                const int code = (group[b / 2] >> (4 * (b % 2))) & 0xF;
                const int step = kImaSteps[index];
                // With step 16 (index 8) and code 5, diff is 2 + 16 + 4 = 22, and the index moves
                // by 4 to 12, where the step is 23.
                int diff = step >> 3;
                if (code & 4) diff += step;
                if (code & 2) diff += step >> 1;
                if (code & 1) diff += step >> 2;
                sample = std::clamp(code & 8 ? sample - diff : sample + diff, -32768, 32767);
                index = std::clamp(index + kImaIndexMove[code & 7], 0, 88);
                out[frame * channels + c] = int16_t(sample);
            }
    }
}

// The SDL sample format of a PCM or float encoding, 0 when it is not one we stream.
SDL_AudioFormat SampleFormat(uint16_t tag, int bits)
{
    // WAV keeps 8-bit samples unsigned and wider integers signed.
    if (tag == kPcm && bits == 8) return AUDIO_U8;
    if (tag == kPcm && bits == 16) return AUDIO_S16LSB;
    if (tag == kPcm && bits == 32) return AUDIO_S32LSB;
    if (tag == kFloat && bits == 32) return AUDIO_F32LSB;
    return 0;
}

}  // namespace

// Call once per object. The early returns close nothing; the destructor releases whatever was
// opened.
bool WavStream::Open(const std::string& file, std::string& error)
{
    file_ = file;
    rw_ = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw_) {
        error = SDL_GetError();
        return false;
    }
    const Sint64 fileBytes = SDL_RWsize(rw_);
    uint8_t riff[12];
    if (SDL_RWread(rw_, riff, 1, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    SDL_AudioFormat format = 0;
    bool haveFormat = false;
    for (;;) {
        uint8_t head[8];
        if (SDL_RWread(rw_, head, 1, 8) != 8) {
            error = "no sound data";
            return false;
        }
        const uint32_t size = Le32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            uint8_t fmt[40] = {};
            // At most 40 bytes are kept; the seek below skips the rest, plus the pad byte that
            // follows a chunk of odd size. A size of 41 skips 1 + 1 bytes.
            const size_t wanted = std::min<size_t>(size, sizeof fmt);
            if (size < 16 || SDL_RWread(rw_, fmt, 1, wanted) != wanted) {
                error = "broken format chunk";
                return false;
            }
            uint16_t tag = Le16(fmt);
            if (tag == kExtensible && size >= 40) tag = Le16(fmt + 24);  // the sub-format's leading code
            channels_ = Le16(fmt + 2);
            rate_ = int(Le32(fmt + 4));
            blockAlign_ = Le16(fmt + 12);
            const int bits = Le16(fmt + 14);
            format = SampleFormat(tag, bits);
            // IMA ADPCM is decoded a block at a time into 16-bit samples.
            ima_ = tag == kImaAdpcm && bits == 4 && channels_ >= 1 && blockAlign_ > 4 * channels_ &&
                   (blockAlign_ - 4 * channels_) % (4 * channels_) == 0;
            if (ima_) {
                // The decoder writes native integers, hence the system's byte order here and not
                // the file's.
                format = AUDIO_S16SYS;
                blockFrames_ = ImaFrames(blockAlign_, channels_);
            }
            // For PCM and float the block must be exactly one frame, which also rules out a zero
            // blockAlign_ before it is used as a divisor.
            if (!format || channels_ < 1 || channels_ > 2 || rate_ < 1000 || rate_ > 384000 ||
                (!ima_ && blockAlign_ != channels_ * bits / 8)) {
                error = "not a PCM format that streams (code " + std::to_string(tag) + ", " + std::to_string(bits) +
                        " bits, " + std::to_string(channels_) + " channels, " + std::to_string(rate_) + " Hz)";
                return false;
            }
            haveFormat = true;
            if (SDL_RWseek(rw_, Sint64(size - wanted) + (size & 1), RW_SEEK_CUR) < 0) {
                error = "broken format chunk";
                return false;
            }
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) {
                error = "sound data before its format";
                return false;
            }
            dataOffset_ = SDL_RWtell(rw_);
            // A header that claims more than the file holds plays what is there.
            dataBytes_ = std::min<long long>(size, fileBytes < 0 ? size : fileBytes - dataOffset_);
            // Whole blocks only, so the wrap never falls inside a frame: with 4-byte frames, 1003
            // bytes become 1000.
            dataBytes_ -= dataBytes_ % blockAlign_;
            break;
        } else if (SDL_RWseek(rw_, Sint64(size) + (size & 1), RW_SEEK_CUR) < 0) {
            error = "broken chunk";
            return false;
        }
    }
    if (dataBytes_ <= 0) {
        error = "no sound data";
        return false;
    }
    piece_.resize(kBlockBytes);
    // Rounded down to whole blocks: blocks of 1000 bytes give 131000 of the 131072.
    pieceBytes_ = int(piece_.size()) / blockAlign_ * blockAlign_;
    if (ima_)
        decoded_.resize(size_t(pieceBytes_ / blockAlign_) * size_t(ImaFrames(blockAlign_, channels_) * channels_));
    convert_ =
        SDL_NewAudioStream(format, Uint8(channels_), rate_, AUDIO_S16SYS, MixFormat::kChannels, MixFormat::kRate);
    if (!convert_) {
        error = SDL_GetError();
        return false;
    }
    // The first piece goes in now, so the audio side starts with sound ready and the
    // conversion's buffers already made.
    if (!Feed()) {
        error = "cannot read the sound data";
        return false;
    }
    return true;
}

WavStream::~WavStream()
{
    if (convert_) SDL_FreeAudioStream(convert_);
    if (rw_) SDL_RWclose(rw_);
}

bool WavStream::Feed()
{
    if (failed_) return false;
    // The wrap happens on the next call after the end was reached. The stream is neither flushed
    // nor replaced, so the resampler runs on across the seam.
    if (position_ >= dataBytes_) {
        if (SDL_RWseek(rw_, dataOffset_, RW_SEEK_SET) < 0) return false;
        position_ = 0;
    }
    const size_t wanted = size_t(std::min<long long>(pieceBytes_, dataBytes_ - position_));
    size_t got = SDL_RWread(rw_, piece_.data(), 1, wanted);
    // A short read is cut to whole blocks; if not even one is left, that counts as failure.
    got -= got % size_t(blockAlign_);
    if (got == 0) return false;
    position_ += (long long)got;
    if (ima_) {
        const int blocks = int(got) / blockAlign_, samples = blockFrames_ * channels_;
        for (int b = 0; b < blocks; ++b)
            DecodeImaBlock(piece_.data() + size_t(b) * size_t(blockAlign_), blockAlign_, channels_,
                           decoded_.data() + size_t(b) * size_t(samples));
        return SDL_AudioStreamPut(convert_, decoded_.data(), blocks * samples * int(sizeof(int16_t))) == 0;
    }
    return SDL_AudioStreamPut(convert_, piece_.data(), int(got)) == 0;
}

// Once failed_ is set it stays set, and later calls only write silence.
void WavStream::Read(int16_t* out, int frames)
{
    auto* bytes = reinterpret_cast<uint8_t*>(out);
    const int wanted = frames * MixFormat::kFrameBytes;
    int have = 0;
    while (have < wanted && !failed_) {
        // May return fewer bytes than asked for, even none, while the conversion waits for more
        // input; the loop then feeds it and asks again.
        const int got = SDL_AudioStreamGet(convert_, bytes + have, wanted - have);
        if (got < 0)
            failed_ = true;
        else
            have += got;
        if (have < wanted && !failed_ && !Feed()) failed_ = true;
    }
    if (have < wanted) std::memset(bytes + have, 0, size_t(wanted - have));
}

}  // namespace engine::sdl
