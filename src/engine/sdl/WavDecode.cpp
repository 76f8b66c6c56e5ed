/*
 * Loads a WAV file through SDL and converts it in one pass, inside a single work buffer, to the
 * 16-bit samples of a MixClip.
 */
#include "engine/sdl/WavDecode.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace engine::sdl {

std::shared_ptr<const MixClip> DecodeWav(const std::string& file, std::string& error)
{
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &data, &bytes)) {
        error = SDL_GetError();
        return nullptr;
    }
    // One conversion of the whole buffer: unlike a flushed audio stream it keeps the last
    // frames of a resampled clip.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, int(spec.freq), AUDIO_S16SYS, MixFormat::kChannels,
                          MixFormat::kRate) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return nullptr;
    }
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    // Cuts a trailing partial frame: with 4-byte frames, 1003 bytes become 1000.
    cvt.len = frameBytes > 0 ? int(bytes) / frameBytes * frameBytes : 0;
    // SDL converts in place and may need `len_mult` times the input size on the way, so the buffer
    // is sized for that and not for the result.
    std::vector<Uint8> work(size_t(cvt.len) * size_t(cvt.len_mult > 0 ? cvt.len_mult : 1));
    if (cvt.len > 0) std::memcpy(work.data(), data, size_t(cvt.len));
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    if (cvt.needed && cvt.len > 0 && SDL_ConvertAudio(&cvt) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // `len_cvt` is set by SDL_ConvertAudio, so it counts only when a conversion was needed.
    const int converted = cvt.needed ? cvt.len_cvt : cvt.len;
    auto clip = std::make_shared<MixClip>();
    clip->samples.resize(size_t(converted) / MixFormat::kFrameBytes * MixFormat::kChannels);
    std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(int16_t));
    return clip;
}

}  // namespace engine::sdl
