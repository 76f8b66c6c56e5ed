/*
 * Turns each playback request into one record at the end of a list, filling the fields that
 * request does not use with empty, zero or false, and hands out copies filtered by kind.
 */
#include "engine/RecordingAudioDevice.h"

namespace engine {

void RecordingAudioDevice::Play(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop)
{
    // A null clip is still recorded, under an empty name.
    calls_.push_back({Call::Kind::Play, voice, clip ? clip->name : "", volume, loop, false});
}

void RecordingAudioDevice::Stop(int voice)
{
    calls_.push_back({Call::Kind::Stop, voice, "", 0, false, false});
}

void RecordingAudioDevice::SetVolume(int voice, float volume)
{
    calls_.push_back({Call::Kind::SetVolume, voice, "", volume, false, false});
}

void RecordingAudioDevice::Pause(int voice, bool paused)
{
    calls_.push_back({Call::Kind::Pause, voice, "", 0, false, paused});
}

std::vector<RecordingAudioDevice::Call> RecordingAudioDevice::CallsOf(Call::Kind kind) const
{
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.kind == kind) out.push_back(c);
    return out;
}

}  // namespace engine
