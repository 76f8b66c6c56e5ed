#include "engine/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/Log.h"
#include "engine/sdl/WavDecode.h"
#include "engine/sdl/WavStream.h"

namespace engine::sdl {

// Holds the audio thread off the mixer; does nothing without a device.
class SdlAudioDevice::Lock {
public:
    explicit Lock(uint32_t device) : device_(device)
    {
        // Waits for a running callback to finish, so the mixer is not changed in the middle of a
        // buffer.
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~Lock()
    {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    uint32_t device_;
};

SdlAudioDevice::SdlAudioDevice()
{
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Info(std::string("No audio device, sound is off: ") + SDL_GetError());
            return;
        }
        ownsAudioInit_ = true;
    }
    if (!OpenDevice()) {
        Log::Info(std::string("No audio device, sound is off: ") + SDL_GetError());
        // Nothing to play on: SDL's watch for devices would only wake the processor for nothing.
        if (ownsAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    available_ = true;
}

SdlAudioDevice::~SdlAudioDevice()
{
    if (device_) SDL_CloseAudioDevice(device_);  // the audio thread has ended when this returns
    if (ownsAudioInit_ && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::OpenDevice()
{
    if (ownsAudioInit_ && !SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = MixFormat::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = MixFormat::kChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, the mixer keeps one format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) return false;
    silentFor_ = 0;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Tick(double seconds)
{
    if (!device_) return;
    bool audible;
    {
        Lock lock(device_);
        audible = mixer_.Audible();
    }
    silentFor_ = audible ? 0 : silentFor_ + std::max(0.0, seconds);
    if (silentFor_ < kCloseAfter) return;
    SDL_CloseAudioDevice(device_);  // the audio thread has ended when this returns
    device_ = 0;
    // SDL's watch for devices plugged in wakes ten times a second; it starts again with the device.
    if (ownsAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::ResumeIfAudible()
{
    if (device_ || !available_ || !mixer_.Audible()) return;
    if (OpenDevice()) return;
    // Reported once; from then on the sound is off, as without a device.
    Log::Warning(std::string("Cannot open the audio device again, sound is off: ") + SDL_GetError());
    available_ = false;
}

void SdlAudioDevice::Fill(void* self, uint8_t* out, int bytes)
{
    static_cast<SdlAudioDevice*>(self)->mixer_.Mix(reinterpret_cast<int16_t*>(out), bytes / MixFormat::kFrameBytes);
}

std::shared_ptr<const MixClip> SdlAudioDevice::Decoded(const std::string& file)
{
    // A stored null is a hit too, so an unreadable file is neither decoded nor reported again.
    if (auto it = clips_.find(file); it != clips_.end()) return it->second;
    std::string error;
    auto clip = DecodeWav(file, error);
    if (!clip) Log::Warning("Cannot load the sound " + file + ": " + error);
    clips_[file] = clip;
    return clip;
}

std::unique_ptr<WavStream> SdlAudioDevice::OpenStream(const std::string& file) const
{
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    // The size on disk decides, not the decoded size: 524288 bytes may stream, 524287 are decoded
    // whole.
    if (ec || (long long)bytes < kStreamBytes) return nullptr;
    auto stream = std::make_unique<WavStream>();
    std::string error;
    // A file that does not stream (another encoding, a broken header) is decoded whole instead,
    // and reported there if that fails too.
    if (!stream->Open(file, error)) return nullptr;
    return stream;
}

void SdlAudioDevice::ReportStreamFault()
{
    std::string file;
    {
        // The lock covers only the check and the copy of the name; the log is written after it is
        // released, so mixing does not wait for it.
        Lock lock(device_);
        if (streamFaultReported_ || !mixer_.streamFailed()) return;
        streamFaultReported_ = true;
        file = mixer_.streamFile();
    }
    Log::Warning("Cannot read the sound " + file + " any more; the loop is silent");
}

void SdlAudioDevice::Play(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop)
{
    if (!open() || voice == 0 || !clip || clip->file.empty()) return;
    ReportStreamFault();
    const std::string& file = clip->file;
    if (auto it = clips_.find(file); it != clips_.end() && !it->second) return;  // unreadable, reported
    std::unique_ptr<WavStream> replaced;                                         // closes on return, outside the lock
    if (auto stream = loop ? OpenStream(file) : nullptr) {
        {
            Lock lock(device_);
            replaced = mixer_.PlayStream(voice, std::move(stream), volume);
            streamFaultReported_ = false;
        }
        ResumeIfAudible();
        return;
    }
    auto decoded = Decoded(file);
    if (!decoded) return;
    {
        Lock lock(device_);
        replaced = mixer_.Play(voice, std::move(decoded), volume, loop);
    }
    ResumeIfAudible();
}

void SdlAudioDevice::Stop(int voice)
{
    if (!open()) return;
    ReportStreamFault();
    // Declared before the lock so that it is destroyed after it: the mixer is free again by the
    // time the stream closes. Play relies on the same order.
    std::unique_ptr<WavStream> stopped;
    Lock lock(device_);
    stopped = mixer_.Stop(voice);
}

void SdlAudioDevice::SetVolume(int voice, float volume)
{
    if (!open()) return;
    {
        Lock lock(device_);
        mixer_.SetVolume(voice, volume);
    }
    ResumeIfAudible();
}

void SdlAudioDevice::Pause(int voice, bool paused)
{
    if (!open()) return;
    {
        Lock lock(device_);
        mixer_.Pause(voice, paused);
    }
    ResumeIfAudible();
}

int SdlAudioDevice::streamingVoice() const
{
    Lock lock(device_);
    return mixer_.streamingVoice();
}

size_t SdlAudioDevice::decodedClips() const
{
    // Unreadable files are cached as null and must not count as decoded.
    return size_t(
        std::count_if(clips_.begin(), clips_.end(), [](const auto& entry) { return entry.second != nullptr; }));
}

AudioMixer::VoiceState SdlAudioDevice::State(int voice) const
{
    Lock lock(device_);
    return mixer_.State(voice);
}

int SdlAudioDevice::busySlots() const
{
    Lock lock(device_);
    return mixer_.busySlots();
}

}  // namespace engine::sdl
