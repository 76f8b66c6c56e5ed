/*
 * Plays engine voices through SDL_mixer, either on a mixer channel with a decoded chunk or on the
 * single music stream. Play tries the stream for loops and falls back to a channel; Stop,
 * SetVolume and Pause first ask whether the voice is `musicVoice_` and otherwise look up its
 * channel. `channelVoice_` and `voiceChannel_` mirror each other and have to change together. When
 * no device opens, `open_` stays false and the calls do nothing.
 */
#include "engine/sdl/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Log.h"

namespace engine::sdl {

namespace {
// NaN is replaced first because clamp would let it through to lround. A volume of 0.5 becomes 64
// of 128.
int MixVolume(float v) { return int(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

MixerAudioDevice::MixerAudioDevice()
{
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Info(std::string("No audio device, sound is off: ") + SDL_GetError());
            return;
        }
        // The destructor shuts the audio subsystem down only if it was started here.
        ownsAudioInit_ = true;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info(std::string("No audio device, sound is off: ") + Mix_GetError());
        return;
    }
    open_ = true;
    channelVoice_.assign(size_t(Mix_AllocateChannels(24)), 0);
}

MixerAudioDevice::~MixerAudioDevice()
{
    if (open_) {
        // Playback stops before the chunks and music are freed, since the mixer reads from them
        // while playing.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& [file, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (ownsAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioDevice::Chunk(const std::string& file)
{
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) Log::Warning("Cannot load the sound " + file + ": " + Mix_GetError());
    // A failed load is kept as null, so the file is tried and reported once.
    chunks_[file] = chunk;
    return chunk;
}

int MixerAudioDevice::ChannelOf(int voice) const
{
    auto it = voiceChannel_.find(voice);
    return it == voiceChannel_.end() ? -1 : it->second;
}

int MixerAudioDevice::ChannelFor(int voice)
{
    if (int ch = ChannelOf(voice); ch >= 0) return ch;
    int found = -1;
    for (size_t ch = 0; ch < channelVoice_.size() && found < 0; ++ch) {
        if (channelVoice_[ch] == 0) found = int(ch);
        else if (!Mix_Playing(int(ch)) && !Mix_Paused(int(ch))) {  // finished one-shot: reuse
            // A one-shot ends without a Stop, so its voice stays mapped until its channel is taken
            // over here.
            voiceChannel_.erase(channelVoice_[ch]);
            found = int(ch);
        }
    }
    if (found < 0) {
        // The first new channel follows the old ones: with 24 busy, channel 24 is used and the
        // count grows to 40. If the mixer allocates no more, the answer is -1.
        found = int(channelVoice_.size());
        channelVoice_.resize(size_t(Mix_AllocateChannels(int(channelVoice_.size()) + 16)), 0);
        if (found >= int(channelVoice_.size())) return -1;
    }
    channelVoice_[size_t(found)] = voice;
    voiceChannel_[voice] = found;
    return found;
}

bool MixerAudioDevice::PlayStreamed(int voice, const std::string& file, float volume)
{
    std::error_code ec;
    auto bytes = std::filesystem::file_size(file, ec);
    // A false answer sends Play on to the decoded path, so short or unmeasurable files still get
    // their chance there.
    if (ec || (long long)bytes < kStreamBytes) return false;
    // Restarting the same file reuses the loaded music.
    if (file != musicFile_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS(file.c_str());
        musicFile_ = music_ ? file : std::string();
        if (!music_) {
            Log::Warning("Cannot stream the sound " + file + ": " + Mix_GetError());
            return false;
        }
    }
    // Play has already cleared `musicVoice_` if it was this voice, so this releases a channel and
    // not the stream.
    Stop(voice);  // a channel it held before
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(music_, -1) != 0) {
        Log::Warning("Cannot play the sound " + file + ": " + Mix_GetError());
        return false;
    }
    musicVoice_ = voice;
    return true;
}

void MixerAudioDevice::Play(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop)
{
    if (!open_ || !clip || clip->file.empty()) return;
    // A voice leaves the stream before it plays anew, so it does not sound there and on a channel
    // at once.
    if (voice == musicVoice_) {
        Mix_HaltMusic();
        musicVoice_ = 0;
    }
    if (loop && PlayStreamed(voice, clip->file, volume)) return;
    Mix_Chunk* chunk = Chunk(clip->file);
    if (!chunk) return;
    int ch = ChannelFor(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    // The volume is set before the start so that the clip does not begin at the channel's previous
    // level.
    Mix_Volume(ch, MixVolume(volume));
    Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
}

void MixerAudioDevice::Stop(int voice)
{
    // Voice 0 is excluded because 0 in `musicVoice_` means that nothing streams.
    if (open_ && voice != 0 && voice == musicVoice_) {
        Mix_HaltMusic();
        musicVoice_ = 0;
        return;
    }
    int ch = ChannelOf(voice);
    if (!open_ || ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[size_t(ch)] = 0;
    voiceChannel_.erase(voice);
}

void MixerAudioDevice::SetVolume(int voice, float volume)
{
    if (open_ && voice != 0 && voice == musicVoice_) Mix_VolumeMusic(MixVolume(volume));
    else if (int ch = ChannelOf(voice); open_ && ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

void MixerAudioDevice::Pause(int voice, bool paused)
{
    if (open_ && voice != 0 && voice == musicVoice_) {
        if (paused) Mix_PauseMusic();
        else Mix_ResumeMusic();
        return;
    }
    int ch = ChannelOf(voice);
    if (!open_ || ch < 0) return;
    if (paused) Mix_Pause(ch);
    else Mix_Resume(ch);
}

}  // namespace engine::sdl
