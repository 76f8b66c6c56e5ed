#pragma once
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace engine {

// An audio device that plays nothing and keeps a list of every call, so tests and the driver
// can see what the game asked to hear.
class RecordingAudioDevice : public AudioDevice {
public:
    struct Call {
        enum class Kind { Play, Stop, SetVolume, Pause } kind;
        int voice = 0;
        std::string clip;     // Play: the clip's resource name
        float volume = 0;     // Play, SetVolume
        bool loop = false;    // Play
        bool paused = false;  // Pause
    };

    void Play(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void Pause(int voice, bool paused) override;

    const std::vector<Call>& calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<Call> CallsOf(Call::Kind kind) const;
    void Clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

}  // namespace engine
