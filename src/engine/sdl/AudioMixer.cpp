/*
 * Mixes playing sounds into 16-bit stereo. Whole clips play from reusable slots looked up by voice
 * number, while a single streamed sound is held beside them; starting one kind on a voice removes
 * the other, so a voice is never in both. Mixing adds the voices block by block into a 32-bit
 * buffer and clamps only the finished sum. A displaced stream is handed back to the caller instead
 * of being destroyed here.
 */
#include "engine/sdl/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sdl/WavStream.h"

namespace engine::sdl {

float AudioMixer::ClampVolume(float volume)
{
    // NaN is tested first because clamp's comparisons would let it through.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// Fixed-point volume: 1.0 gives 65536, which leaves a sample unchanged after the shift by 16, and
// 0.5 gives 32768.
int32_t AudioMixer::Gain(float volume)
{
    return int32_t(std::lround(ClampVolume(volume) * 65536.0f));
}

// Room for the voices of a busy moment; more slots are made when they are all taken.
AudioMixer::AudioMixer()
{
    slots_.reserve(24);
}

AudioMixer::~AudioMixer() = default;

AudioMixer::Slot* AudioMixer::Find(int voice)
{
    for (Slot& slot : slots_)
        if (slot.voice == voice) return &slot;
    return nullptr;
}

const AudioMixer::Slot* AudioMixer::Find(int voice) const
{
    return const_cast<AudioMixer*>(this)->Find(voice);
}

// Prefers the voice's own slot, then a free or ended one, then a new one. The voice's own slot
// comes back with its old contents, which Play overwrites. Growing can move the slots, so don't
// hold a slot pointer across this call.
AudioMixer::Slot& AudioMixer::Claim(int voice)
{
    if (Slot* own = Find(voice)) return *own;
    for (Slot& slot : slots_)
        if (slot.voice == 0 || slot.ended) {
            slot = Slot{};
            slot.voice = voice;
            return slot;
        }
    if (slots_.size() == slots_.capacity()) slots_.reserve(slots_.size() + 16);
    slots_.emplace_back().voice = voice;
    return slots_.back();
}

std::unique_ptr<WavStream> AudioMixer::Play(int voice, std::shared_ptr<const MixClip> clip, float volume, bool loop)
{
    if (voice == 0 || !clip) return nullptr;
    std::unique_ptr<WavStream> replaced;
    if (voice == streamVoice_) {
        // The stream must let go of the voice, since Stop, SetVolume, Pause and State look at the
        // streamed voice before the slots.
        streamVoice_ = 0;
        replaced = std::move(stream_);
    }
    Slot& slot = Claim(voice);
    slot = Slot{
        .voice = voice, .clip = std::move(clip), .gain = Gain(volume), .volume = ClampVolume(volume), .loop = loop};
    // An empty clip counts as ended at once; if looped, it would keep MixSlot rewinding without
    // ever filling a frame.
    slot.ended = slot.clip->frames() == 0;
    return replaced;
}

std::unique_ptr<WavStream> AudioMixer::PlayStream(int voice, std::unique_ptr<WavStream> stream, float volume)
{
    // A refused stream goes straight back to the caller, who still owns it.
    if (voice == 0 || !stream) return stream;
    if (Slot* own = Find(voice)) *own = Slot{};
    // After the swap the parameter holds the previous stream, or null, and that is what is
    // returned.
    std::swap(stream_, stream);
    streamVoice_ = voice;
    streamGain_ = Gain(volume);
    streamVolume_ = ClampVolume(volume);
    streamPaused_ = false;
    return stream;
}

std::unique_ptr<WavStream> AudioMixer::Stop(int voice)
{
    if (voice == 0) return nullptr;
    if (voice == streamVoice_) {
        streamVoice_ = 0;
        // Moving out leaves the member null, which is how Mix and Audible know there is no stream.
        return std::move(stream_);
    }
    if (Slot* own = Find(voice)) *own = Slot{};
    return nullptr;
}

void AudioMixer::SetVolume(int voice, float volume)
{
    if (voice == 0) return;
    if (voice == streamVoice_) {
        streamGain_ = Gain(volume);
        streamVolume_ = ClampVolume(volume);
    } else if (Slot* own = Find(voice)) {
        own->gain = Gain(volume);
        own->volume = ClampVolume(volume);
    }
}

void AudioMixer::Pause(int voice, bool paused)
{
    if (voice == 0) return;
    if (voice == streamVoice_)
        streamPaused_ = paused;
    else if (Slot* own = Find(voice))
        own->paused = paused;
}

AudioMixer::VoiceState AudioMixer::State(int voice) const
{
    if (voice != 0 && voice == streamVoice_)
        return {.playing = true, .paused = streamPaused_, .streamed = true, .volume = streamVolume_};
    const Slot* own = Find(voice);
    // An ended sound reports the same as an unknown voice, though its slot keeps the number until
    // it is claimed again.
    if (!own || own->ended) return {};
    return {.playing = true, .paused = own->paused, .volume = own->volume};
}

bool AudioMixer::streamFailed() const
{
    return stream_ && stream_->failed();
}

std::string AudioMixer::streamFile() const
{
    return stream_ ? stream_->file() : std::string();
}

int AudioMixer::busySlots() const
{
    return int(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.voice != 0 && !s.ended; }));
}

bool AudioMixer::Audible() const
{
    if (stream_ && !streamPaused_ && streamGain_ > 0) return true;
    return std::any_of(slots_.begin(), slots_.end(),
                       [](const Slot& s) { return s.voice != 0 && !s.ended && !s.paused && s.gain > 0; });
}

void AudioMixer::MixSlot(Slot& slot, int32_t* acc, int frames)
{
    const int16_t* samples = slot.clip->samples.data();
    const size_t length = slot.clip->frames();
    int done = 0;
    while (done < frames) {
        if (slot.position >= length) {
            if (!slot.loop) {
                slot.ended = true;
                return;
            }
            // Loops rewind inside the buffer: a 100-frame clip at position 90 fills 512 frames
            // with runs of 10, five times 100, and 2.
            slot.position = 0;
        }
        const int run = int(std::min<size_t>(size_t(frames - done), length - slot.position));
        const int16_t* from = samples + slot.position * MixFormat::kChannels;
        int32_t* to = acc + done * MixFormat::kChannels;
        // A sample of 10000 at gain 32768 adds 5000.
        for (int i = 0; i < run * MixFormat::kChannels; ++i) to[i] += int32_t((int64_t(from[i]) * slot.gain) >> 16);
        slot.position += size_t(run);
        done += run;
    }
    // A one-shot that ends exactly at the buffer's end is done too.
    if (!slot.loop && slot.position >= length) slot.ended = true;
}

void AudioMixer::MixStream(int32_t* acc, int frames)
{
    // Read even at gain 0, so a muted stream is still consumed, while Mix skips a paused one.
    stream_->Read(streamBlock_.data(), frames);
    for (int i = 0; i < frames * MixFormat::kChannels; ++i)
        acc[i] += int32_t((int64_t(streamBlock_[size_t(i)]) * streamGain_) >> 16);
}

void AudioMixer::Mix(int16_t* out, int frames)
{
    while (frames > 0) {
        // The work buffers hold kBlockFrames frames, so a request for 1200 is mixed as 512, 512
        // and 176.
        const int block = std::min(frames, kBlockFrames);
        const int count = block * MixFormat::kChannels;
        std::fill_n(acc_.begin(), count, 0);
        for (Slot& slot : slots_)
            if (slot.voice != 0 && !slot.ended && !slot.paused) MixSlot(slot, acc_.data(), block);
        if (stream_ && !streamPaused_) MixStream(acc_.data(), block);
        // Clamping waits until all voices are in: 30000 + 10000 - 20000 comes out as 20000, and
        // 30000 + 10000 as 32767 instead of wrapping round.
        for (int i = 0; i < count; ++i) out[i] = int16_t(std::clamp<int32_t>(acc_[size_t(i)], INT16_MIN, INT16_MAX));
        out += count;
        frames -= block;
    }
}

}  // namespace engine::sdl
