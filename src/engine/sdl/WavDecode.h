#pragma once
#include <memory>
#include <string>

#include "engine/sdl/AudioMixer.h"

namespace engine::sdl {

// Decodes a whole WAV file (any encoding SDL reads: PCM, float, ADPCM, a-law, mu-law; any rate
// and channel count) and converts it to the mix format. Null with the reason in `error` when the
// file cannot be read or decoded.
std::shared_ptr<const MixClip> DecodeWav(const std::string& file, std::string& error);

}  // namespace engine::sdl
