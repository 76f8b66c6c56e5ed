#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine::sdl {

// The engine's sound output through SDL_mixer: one mixer channel per playing voice, clips
// decoded once and kept. A long clip played in a loop (the background music) is streamed from
// its file instead, one at a time, as SDL_mixer plays music: decoded whole and converted to the
// device's format it would hold many megabytes. Without an audio device it stays silent and
// accepts every call.
class MixerAudioDevice : public AudioDevice {
public:
    MixerAudioDevice();
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    // Clips of at least this many bytes played in a loop are streamed.
    static constexpr long long kStreamBytes = 512 * 1024;

    // Whether a device was opened (false: silent).
    bool open() const { return open_; }
    // The voice whose clip is streaming (0: none), and how many clips are held decoded.
    int streamingVoice() const { return musicVoice_; }
    size_t decodedClips() const { return chunks_.size(); }

    void Play(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void Pause(int voice, bool paused) override;

private:
    Mix_Chunk* Chunk(const std::string& file);
    int ChannelFor(int voice);  // a channel for a voice about to play
    int ChannelOf(int voice) const;  // -1 when the voice has none
    bool PlayStreamed(int voice, const std::string& file, float volume);
    bool open_ = false;
    bool ownsAudioInit_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<int> channelVoice_;  // channel -> voice (0: free)
    std::unordered_map<int, int> voiceChannel_;
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    int musicVoice_ = 0;
};

}  // namespace engine::sdl
