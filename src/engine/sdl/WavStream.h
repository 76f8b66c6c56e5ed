#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_RWops;
struct _SDL_AudioStream;

namespace engine::sdl {

// A PCM (or IMA ADPCM, as the browser's sounds are packed) WAV file played as an endless loop without decoding it
// whole: the data chunk is read in large blocks (one read for most of a second of CD sound) and converted to the mix
// format through an SDL audio stream. At the end of the data the reading goes on from its start into the same
// conversion, so the loop has no gap and no click even where the file's rate differs from the mix rate. Holds a block
// of the file and the conversion's buffers: a few hundred KiB whatever the file's length.
class WavStream {
public:
    // Opens the file and reads its header; false with the reason in `error` when the file cannot
    // be read or is not PCM (8, 16 or 32-bit integer, or 32-bit float; mono or stereo). A data
    // chunk that claims more than the file holds is cut to what is there.
    bool Open(const std::string& file, std::string& error);
    ~WavStream();
    WavStream() = default;
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;

    // Fills `frames` frames of the mix format, wrapping around at the end of the data. Frames it
    // could not read (the file went away) are silence, and failed() turns true.
    void Read(int16_t* out, int frames);
    bool failed() const { return failed_; }
    const std::string& file() const { return file_; }
    // The file's own format, and its data's length in frames.
    int rate() const { return rate_; }
    int channels() const { return channels_; }
    long long dataFrames() const { return dataBytes_ / blockAlign_ * blockFrames_; }

private:
    bool Feed();  // puts the next piece of the data into the conversion; false when none could be read
    std::string file_;
    SDL_RWops* rw_ = nullptr;
    _SDL_AudioStream* convert_ = nullptr;
    long long dataOffset_ = 0, dataBytes_ = 0, position_ = 0;  // position_: bytes into the data
    int rate_ = 0, channels_ = 0, blockAlign_ = 1, blockFrames_ = 1, pieceBytes_ = 0;
    bool failed_ = false;
    bool ima_ = false;  // IMA ADPCM: each block of the file is decoded into decoded_
    static constexpr size_t kBlockBytes = 128 * 1024;
    std::vector<uint8_t> piece_;
    std::vector<int16_t> decoded_;
};

}  // namespace engine::sdl
