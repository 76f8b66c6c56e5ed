// Cost of one audio callback: eight voices mixed into a 1024-frame buffer, as the audio thread
// does every 23 ms. Effects are the game's own decoded sounds, looped so none ends mid-run; with
// the stream, one of the eight is the background music read from its file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sdl/AudioMixer.h"
#include "engine/sdl/WavDecode.h"
#include "engine/sdl/WavStream.h"

namespace {

using namespace engine::sdl;

std::string SoundFile(const char* name)
{
    const char* bin = std::getenv("MAHJONG_BIN_DIR");
    return std::string(bin && *bin ? bin : ".") + "/gen/Sounds/" + name + ".wav";
}

void BM_AudioMix8Voices1024Frames(benchmark::State& state)
{
    const bool withStream = state.range(0) != 0;
    const char* effects[] = {"Click", "FlipCard", "MatchCard", "NoMatch", "OpenPopup", "star1", "star2", "Win"};
    AudioMixer mixer;
    int voice = 1;
    for (const char* name : effects) {
        if (withStream && voice == 8) break;
        std::string error;
        auto clip = DecodeWav(SoundFile(name), error);
        if (!clip) {
            state.SkipWithError(("cannot load " + std::string(name) + ": " + error).c_str());
            return;
        }
        mixer.Play(voice++, clip, 0.7f, true);
    }
    if (withStream) {
        auto stream = std::make_unique<WavStream>();
        std::string error;
        if (!stream->Open(SoundFile("Bgm_GameScene1"), error)) {
            state.SkipWithError(("cannot stream the music: " + error).c_str());
            return;
        }
        mixer.PlayStream(voice, std::move(stream), 0.8f);
    }
    std::vector<int16_t> out(1024 * MixFormat::kChannels);
    for (auto _ : state) {
        mixer.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_AudioMix8Voices1024Frames)->ArgName("stream")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
