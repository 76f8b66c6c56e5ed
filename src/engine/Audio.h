#pragma once
#include <memory>
#include <string>

#include "engine/Resources.h"

namespace engine {

// The sound output. Audio sources call it; the SDL2 backend mixes on SDL's own audio, headless
// runs use the default that only counts. Voices are numbered by the caller (one per source).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Play(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Pause(int voice, bool paused) = 0;

    static AudioDevice* Current();
    static void SetCurrent(AudioDevice* device);  // null: back to the silent default
};

}  // namespace engine
