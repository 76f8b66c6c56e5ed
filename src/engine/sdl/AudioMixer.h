#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdl {

class WavStream;

// The one format everything is mixed in: 44.1 kHz, stereo, signed 16-bit, interleaved.
struct MixFormat {
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kFrameBytes = kChannels * int(sizeof(int16_t));
};

// A sound decoded whole and converted to the mix format, shared by every voice that plays it.
struct MixClip {
    std::vector<int16_t> samples;  // interleaved frames
    size_t frames() const { return samples.size() / MixFormat::kChannels; }
};

// The voices that sound at once and the one streamed voice, summed into buffers of the mix
// format. Not thread-safe: the owner holds its audio lock around every call. Mix allocates
// nothing itself; it reads the stream's file in large blocks.
class AudioMixer {
public:
    // Volumes are clamped to 0..1, NaN counting as 0.
    static float ClampVolume(float volume);

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Plays the clip on the voice, replacing what the voice played (a stream included), from the
    // start, unpaused. A one-shot frees its slot when it ends. Voice 0 and a null clip are ignored.
    // Returns the voice's stream it replaced, if any, for the caller to close outside its lock.
    std::unique_ptr<WavStream> Play(int voice, std::shared_ptr<const MixClip> clip, float volume, bool loop);
    // Makes the stream the voice's looped sound, replacing the stream of any other voice and what
    // this voice played. Returns the stream it replaced, for the caller to close outside its lock.
    std::unique_ptr<WavStream> PlayStream(int voice, std::unique_ptr<WavStream> stream, float volume);
    // Silences the voice and frees its slot; unknown voices are ignored. Stopping the streamed
    // voice returns its stream for the caller to close.
    std::unique_ptr<WavStream> Stop(int voice);
    void SetVolume(int voice, float volume);
    // A paused voice keeps its place and goes on from there when resumed.
    void Pause(int voice, bool paused);

    // Fills `frames` frames of `out` with the sum of the sounding voices, clamped to 16 bits.
    void Mix(int16_t* out, int frames);
    // Whether Mix would give anything but silence: a voice that has not ended, is not paused and
    // has a volume above 0 (the music muted to 0 is not heard).
    bool Audible() const;

    // What a voice is doing (tests and the device's own checks).
    struct VoiceState {
        bool playing = false;  // has a sound that has not ended (paused or not)
        bool paused = false;
        bool streamed = false;
        float volume = 0;
    };
    VoiceState State(int voice) const;
    int streamingVoice() const { return streamVoice_; }
    // Whether the streamed file stopped reading (its loop is silent), and its name.
    bool streamFailed() const;
    std::string streamFile() const;
    // Slots in use by sounds that have not ended, and slots allocated.
    int busySlots() const;
    int slotCount() const { return int(slots_.size()); }

private:
    struct Slot {
        int voice = 0;  // 0: free
        std::shared_ptr<const MixClip> clip;
        size_t position = 0;  // next frame
        int32_t gain = 0;     // volume in 1/65536
        float volume = 0;
        bool loop = false;
        bool paused = false;
        bool ended = false;  // a one-shot that played to its end: free for reuse
    };
    static int32_t Gain(float volume);
    Slot* Find(int voice);
    const Slot* Find(int voice) const;
    Slot& Claim(int voice);
    void MixSlot(Slot& slot, int32_t* acc, int frames);
    void MixStream(int32_t* acc, int frames);

    static constexpr int kBlockFrames = 512;
    std::vector<Slot> slots_;
    std::unique_ptr<WavStream> stream_;
    int streamVoice_ = 0;
    int32_t streamGain_ = 0;
    float streamVolume_ = 0;
    bool streamPaused_ = false;
    std::array<int32_t, kBlockFrames * MixFormat::kChannels> acc_{};
    std::array<int16_t, kBlockFrames * MixFormat::kChannels> streamBlock_{};
};

}  // namespace engine::sdl
