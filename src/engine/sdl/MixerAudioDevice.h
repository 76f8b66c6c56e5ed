#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"

struct Mix_Chunk;

namespace engine::sdl {

// The engine's sound output through SDL_mixer: one mixer channel per playing voice, clips
// decoded once and kept. Without an audio device it stays silent and accepts every call.
class MixerAudioDevice : public AudioDevice {
public:
    MixerAudioDevice();
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    // Whether a device was opened (false: silent).
    bool open() const { return open_; }

    void Play(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void Pause(int voice, bool paused) override;

private:
    Mix_Chunk* Chunk(const std::string& file);
    int ChannelFor(int voice);  // a channel for a voice about to play
    int ChannelOf(int voice) const;  // -1 when the voice has none
    bool open_ = false;
    bool ownsAudioInit_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<int> channelVoice_;  // channel -> voice (0: free)
    std::unordered_map<int, int> voiceChannel_;
};

}  // namespace engine::sdl
