#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Audio.h"
#include "engine/sdl/AudioMixer.h"

namespace engine::sdl {

// The engine's sound output on SDL's own audio: one device at 44.1 kHz stereo whose callback,
// on SDL's audio thread, mixes the voices (AudioMixer). Clips are decoded once, converted to the
// mix format and kept. A long clip played in a loop (the background music) streams from its
// file instead, one at a time: decoded whole it would hold many megabytes. The stream's blocks
// are read inside the callback, 128 KiB at a time from a file the system has cached, so no
// feeder thread is needed. While nothing is heard for a while (no effect playing, the music
// muted) the device is closed, so that its thread stops waking the processor; the voices keep
// their places and the first call that makes one heard again opens it anew. Without an audio
// device it stays silent and accepts every call. A file that cannot be read is reported once
// and its calls are ignored.
class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Clips of at least this many bytes played in a loop are streamed.
    static constexpr long long kStreamBytes = 512 * 1024;

    // Seconds of silence after which the device is closed.
    static constexpr double kCloseAfter = 2.0;
    // Frames SDL asks the mixer for at a time: its audio thread wakes once per buffer, about 22
    // times a second while the music plays, and a sound starts within about 46 ms of its call.
    static constexpr int kBufferFrames = 2048;

    // Whether a device was opened (false: silent), whether or not it is closed for silence now.
    bool open() const { return available_; }
    // Whether the device runs now (open and not closed for silence).
    bool running() const { return device_ != 0; }
    // Called by the frame loop with the real seconds since the last call: counts the silence
    // and closes the device once it has lasted kCloseAfter.
    void Tick(double seconds);
    // The voice whose clip is streaming (0: none), and how many clips are held decoded.
    int streamingVoice() const;
    size_t decodedClips() const;
    // What a voice is doing, as the audio side sees it.
    AudioMixer::VoiceState State(int voice) const;
    // Voices sounding from decoded clips.
    int busySlots() const;

    void Play(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void Pause(int voice, bool paused) override;

private:
    class Lock;
    static void Fill(void* self, uint8_t* out, int bytes);
    // The clip decoded, from the cache; null (warned the first time) when it cannot be read.
    std::shared_ptr<const MixClip> Decoded(const std::string& file);
    // A stream of the file when it is long enough and streams; null otherwise.
    std::unique_ptr<WavStream> OpenStream(const std::string& file) const;
    // Logs, once per stream, that the streamed file stopped reading.
    void ReportStreamFault();
    // Opens the device and starts its thread; false when there is none.
    bool OpenDevice();
    // After a call that changed the voices: opens the device again if it was closed for silence
    // and something is to be heard now.
    void ResumeIfAudible();

    uint32_t device_ = 0;  // 0: none, or closed for silence
    bool available_ = false;
    double silentFor_ = 0;
    bool ownsAudioInit_ = false;
    bool streamFaultReported_ = false;
    std::unordered_map<std::string, std::shared_ptr<const MixClip>> clips_;  // null: unreadable
    AudioMixer mixer_;
};

}  // namespace engine::sdl
