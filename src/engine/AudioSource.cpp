/*
 * Turns a component's play, pause, stop and volume calls into voice commands for the current audio
 * device, and works out from the clock whether a sound is still running. Each source keeps one
 * voice number for life, while one-shots take a new number per call. The device never reports
 * back: `playing_` records that Play was called without a Stop since, and the elapsed time decides
 * the rest.
 */
#include "engine/AudioSource.h"

#include <atomic>
#include <cmath>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StateJson.h"
#include "engine/Time.h"

namespace engine {

namespace {

// The default output of headless runs: accepts every call and plays nothing.
class SilentAudioDevice : public AudioDevice {
public:
    void Play(int, const std::shared_ptr<const AudioClip>&, float, bool) override {}
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    void Pause(int, bool) override {}
};

SilentAudioDevice silentDevice;
std::atomic<AudioDevice*> currentDevice{&silentDevice};
// Sources and one-shots draw from this one sequence, so a one-shot does not cut off a source's own
// voice.
std::atomic<int> nextVoice{1};

// A clip of unknown length counts as a short effect.
constexpr double UnknownClipLength = 0.5;

std::string OwnerName(const Component& c)
{
    return c.gameObject() ? c.gameObject()->name() : "?";
}

}  // namespace

AudioDevice* AudioDevice::Current()
{
    return currentDevice.load();
}

// Replacing null with the silent device lets callers use Current() without a null check. The
// pointer is not owned, and voices already started are not carried over.
void AudioDevice::SetCurrent(AudioDevice* device)
{
    currentDevice.store(device ? device : &silentDevice);
}

AudioSource::AudioSource() : voice_(nextVoice++) {}

// A copy is a new, silent source with the same settings.
AudioSource::AudioSource(const AudioSource& o)
    : Cloneable<AudioSource>(o),
      clip(o.clip),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      voice_(nextVoice++),
      volume_(o.volume_),
      mute_(o.mute_)
{
}

// Tests `playing_` rather than isPlaying(), because a paused source still holds its voice.
AudioSource::~AudioSource()
{
    if (playing_) AudioDevice::Current()->Stop(voice_);
}

void AudioSource::SetVolume(float v)
{
    volume_ = std::isnan(v) ? 0.0f : std::min(1.0f, std::max(0.0f, v));
    if (playing_) AudioDevice::Current()->SetVolume(voice_, EffectiveVolume());
}

void AudioSource::SetMute(bool m)
{
    mute_ = m;
    if (playing_) AudioDevice::Current()->SetVolume(voice_, EffectiveVolume());
}

void AudioSource::SetClip(const std::string& path)
{
    clip = Resources::LoadAudio(path);
    if (!clip) Log::Warning("AudioSource on " + OwnerName(*this) + ": sound not found: " + path);
}

// Calling this again restarts the timing on the same voice and clears a pause.
void AudioSource::Play()
{
    if (!clip) {
        Log::Warning("AudioSource on " + OwnerName(*this) + ": Play without a clip");
        return;
    }
    AudioDevice::Current()->Play(voice_, clip, EffectiveVolume(), loop);
    playing_ = true;
    paused_ = false;
    startedAt_ = Time::realtimeSinceStartup();
    ++playCount_;
}

void AudioSource::Stop()
{
    if (!playing_) return;
    AudioDevice::Current()->Stop(voice_);
    playing_ = false;
    paused_ = false;
}

void AudioSource::Pause()
{
    if (!playing_ || paused_) return;
    paused_ = true;
    pausedAt_ = Time::realtimeSinceStartup();
    AudioDevice::Current()->Pause(voice_, true);
}

// Started at 10 s, paused at 12 and resumed at 15, the start moves to 13, so 2 s count as played.
void AudioSource::UnPause()
{
    if (!playing_ || !paused_) return;
    paused_ = false;
    // The time spent paused does not count towards the clip's length.
    startedAt_ += Time::realtimeSinceStartup() - pausedAt_;
    AudioDevice::Current()->Pause(voice_, false);
}

// The voice number is not kept, so Stop, Pause and later volume changes do not reach the sound. An
// effective volume of 0.4 with scale 2 plays at 0.8; 0.8 with scale 2 is capped at 1.
void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale)
{
    if (!c) {
        Log::Warning("AudioSource on " + OwnerName(*this) + ": PlayOneShot without a clip");
        return;
    }
    float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    AudioDevice::Current()->Play(nextVoice++, c, std::min(1.0f, EffectiveVolume() * scale), false);
}

// A clip that runs out leaves `playing_` set; only the elapsed time turns the answer false.
bool AudioSource::isPlaying() const
{
    if (!playing_ || paused_) return false;
    if (loop) return true;
    double length = clip && clip->length > 0 ? clip->length : UnknownClipLength;
    return Time::realtimeSinceStartup() - startedAt_ < length;
}

void AudioSource::Start()
{
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy()
{
    Stop();
}

std::string AudioSource::DescribeJson() const
{
    return StateText({{"clip", clip ? clip->name : ""},
                      {"volume", volume()},
                      {"mute", mute()},
                      {"loop", loop},
                      {"playing", isPlaying()}});
}

}  // namespace engine
