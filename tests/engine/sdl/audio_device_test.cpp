// The desktop sound output: the mixer on plain buffers, the looped stream and its seam, WAV files
// good and broken, and the device over SDL's dummy and disk drivers.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/sdl/AudioMixer.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/WavDecode.h"
#include "engine/sdl/WavStream.h"

using namespace engine;
using namespace engine::sdl;

namespace {

constexpr int kCh = MixFormat::kChannels;

std::shared_ptr<AudioClip> GeneratedClip(const char* name)
{
    return std::make_shared<AudioClip>(
        AudioClip{std::string("Sounds/") + name, MAHJONG_BIN_DIR "/gen/Sounds/" + std::string(name) + ".wav", 0});
}

// A clip of the mix format whose every sample is `value`.
std::shared_ptr<const MixClip> Constant(int16_t value, size_t frames)
{
    auto clip = std::make_shared<MixClip>();
    clip->samples.assign(frames * kCh, value);
    return clip;
}

// A clip whose frame i holds i + 1 on both sides.
std::shared_ptr<const MixClip> Ramp(size_t frames)
{
    auto clip = std::make_shared<MixClip>();
    for (size_t i = 0; i < frames; ++i) clip->samples.insert(clip->samples.end(), kCh, int16_t(i + 1));
    return clip;
}

std::vector<int16_t> Mixed(AudioMixer& mixer, int frames)
{
    std::vector<int16_t> out(size_t(frames * kCh), 12345);
    mixer.Mix(out.data(), frames);
    return out;
}

// The left side of each frame.
std::vector<int16_t> Left(const std::vector<int16_t>& interleaved)
{
    std::vector<int16_t> left;
    for (size_t i = 0; i < interleaved.size(); i += kCh) left.push_back(interleaved[i]);
    return left;
}

// A WAV file written byte by byte, so a test can also break it.
struct WavFile {
    int rate = 44100;
    int channels = 2;
    int bits = 16;
    int formatCode = 1;
    std::vector<int> samples;         // interleaved, in the file's own sample width (8-bit: 0..255)
    long long claimedDataBytes = -1;  // -1: the true size
    long long keepBytes = -1;         // cut the file after this many bytes (-1: whole)
    bool junkChunk = false;           // a chunk the reader must skip before the format

    std::string Write(const std::string& path) const
    {
        std::vector<uint8_t> data;
        for (int s : samples) {
            if (bits == 8)
                data.push_back(uint8_t(s));
            else {
                data.push_back(uint8_t(s & 0xff));
                data.push_back(uint8_t((s >> 8) & 0xff));
            }
        }
        std::vector<uint8_t> bytes;
        auto text = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
        auto le = [&](uint32_t v, int n) {
            for (int i = 0; i < n; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
        };
        const uint32_t dataSize = claimedDataBytes >= 0 ? uint32_t(claimedDataBytes) : uint32_t(data.size());
        text("RIFF");
        le(uint32_t(36 + data.size() + (junkChunk ? 14 : 0)), 4);
        text("WAVE");
        if (junkChunk) {
            text("LIST");
            le(5, 4);
            bytes.insert(bytes.end(), {'a', 'b', 'c', 'd', 'e', 0});  // odd size, padded
        }
        text("fmt ");
        le(16, 4);
        le(uint32_t(formatCode), 2);
        le(uint32_t(channels), 2);
        le(uint32_t(rate), 4);
        le(uint32_t(rate * channels * bits / 8), 4);
        le(uint32_t(channels * bits / 8), 2);
        le(uint32_t(bits), 2);
        text("data");
        le(dataSize, 4);
        bytes.insert(bytes.end(), data.begin(), data.end());
        if (keepBytes >= 0 && size_t(keepBytes) < bytes.size()) bytes.resize(size_t(keepBytes));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
};

class AudioFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ =
            std::filesystem::temp_directory_path() / ("mahjong-audio-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        Log::SetEcho(std::getenv("FE_ECHO") != nullptr);
        logId_ = Log::Subscribe([this](const std::string& c, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings_.push_back(c);
        });
    }
    void TearDown() override
    {
        Log::Unsubscribe(logId_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    int WarningsAbout(const std::string& file) const
    {
        int n = 0;
        for (const auto& w : warnings_) n += w.find(file) != std::string::npos;
        return n;
    }

    std::filesystem::path dir_;
    std::vector<std::string> warnings_;
    int logId_ = 0;
};

// --- The mixer on plain buffers ---

TEST(AudioMix, TwoVoicesSumWithTheirVolumesAndClampOnce)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        int16_t a;
        float volumeA;
        int16_t b;
        float volumeB;
        int16_t expected;
    } cases[] = {
        {"full and half", 1000, 1, 2000, 0.5f, 2000},
        {"quarters cancel", 8000, 0.25f, -8000, 0.25f, 0},
        {"loud pair clamps high", 30000, 1, 30000, 1, 32767},
        {"loud pair clamps low", -30000, 1, -30000, 1, -32768},
        {"clamped once, after the sum", 30000, 1, -20000, 1, 10000},
        {"silent voice", 12000, 0, 500, 1, 500},
        {"NaN counts as silence", 12000, nan, 500, 1, 500},
        {"above 1 counts as 1", 1000, 7, 1000, 1, 2000},
        {"below 0 counts as 0", 1000, -3, 1000, 1, 1000},
        {"infinity counts as 1", 1000, std::numeric_limits<float>::infinity(), 0, 1, 1000},
    };
    for (const Case& c : cases) {
        AudioMixer mixer;
        mixer.Play(1, Constant(c.a, 64), c.volumeA, false);
        mixer.Play(2, Constant(c.b, 64), c.volumeB, false);
        auto out = Mixed(mixer, 64);
        EXPECT_EQ(out[0], c.expected) << c.what;
        EXPECT_EQ(out[out.size() - 1], c.expected) << c.what;
    }
}

TEST(AudioMix, OneShotsEndAndFreeTheirSlotsLoopsWrap)
{
    AudioMixer mixer;
    mixer.Play(1, Ramp(5), 1, false);
    mixer.Play(2, Ramp(3), 1, true);
    auto left = Left(Mixed(mixer, 8));
    // The one-shot's 1..5 then silence, plus the loop's 1 2 3 1 2 3 1 2.
    EXPECT_EQ(left, (std::vector<int16_t>{2, 4, 6, 5, 7, 3, 1, 2}));
    EXPECT_FALSE(mixer.State(1).playing);
    EXPECT_TRUE(mixer.State(2).playing);
    EXPECT_EQ(mixer.busySlots(), 1);
    // The loop goes on where it was, across buffers.
    EXPECT_EQ(Left(Mixed(mixer, 4)), (std::vector<int16_t>{3, 1, 2, 3}));

    // A new voice takes the freed slot; nothing grows.
    const int slots = mixer.slotCount();
    mixer.Play(3, Ramp(2), 1, false);
    EXPECT_EQ(mixer.slotCount(), slots);
    // A one-shot that ends exactly with the buffer is done at once.
    mixer.Stop(2);
    Mixed(mixer, 2);
    EXPECT_FALSE(mixer.State(3).playing);
    EXPECT_EQ(mixer.busySlots(), 0);
}

TEST(AudioMix, PauseKeepsThePlaceStopSilencesReplayReplaces)
{
    AudioMixer mixer;
    mixer.Play(1, Ramp(100), 0.5f, false);
    EXPECT_EQ(Left(Mixed(mixer, 3)), (std::vector<int16_t>{0, 1, 1}));  // 1, 2, 3 at half volume
    mixer.SetVolume(1, 1);
    mixer.Pause(1, true);
    EXPECT_EQ(Left(Mixed(mixer, 2)), (std::vector<int16_t>{0, 0}));
    EXPECT_TRUE(mixer.State(1).paused);
    EXPECT_TRUE(mixer.State(1).playing);
    mixer.Pause(1, false);
    EXPECT_EQ(Left(Mixed(mixer, 2)), (std::vector<int16_t>{4, 5}));

    // Playing again starts the new sound from its start, unpaused, in place of the old one.
    mixer.Pause(1, true);
    mixer.Play(1, Constant(-7, 10), 1, true);
    EXPECT_EQ(Left(Mixed(mixer, 2)), (std::vector<int16_t>{-7, -7}));
    EXPECT_EQ(mixer.busySlots(), 1);

    mixer.Stop(1);
    EXPECT_EQ(Left(Mixed(mixer, 2)), (std::vector<int16_t>{0, 0}));
    EXPECT_FALSE(mixer.State(1).playing);
    // Unknown voices, voice 0 and null clips are ignored.
    mixer.Stop(42);
    mixer.Pause(42, true);
    mixer.SetVolume(42, 0.5f);
    mixer.Play(0, Ramp(4), 1, false);
    mixer.Play(5, nullptr, 1, false);
    EXPECT_EQ(mixer.busySlots(), 0);
}

TEST(AudioMix, HeardOnlyWhileAVoiceSoundsAboveNothing)
{
    struct Case {
        const char* what;
        std::function<void(AudioMixer&)> setUp;
        bool audible;
    };
    const std::vector<Case> cases = {
        {"nothing played", [](AudioMixer&) {}, false},
        {"an effect", [](AudioMixer& m) { m.Play(1, Constant(100, 1000), 1, false); }, true},
        {"an effect played out",
         [](AudioMixer& m) {
             m.Play(1, Constant(100, 10), 1, false);
             Mixed(m, 64);
         },
         false},
        {"a loop muted", [](AudioMixer& m) { m.Play(1, Constant(100, 10), 0, true); }, false},
        {"a loop paused",
         [](AudioMixer& m) {
             m.Play(1, Constant(100, 10), 1, true);
             m.Pause(1, true);
         },
         false},
        {"a muted loop and a sounding effect",
         [](AudioMixer& m) {
             m.Play(1, Constant(100, 10), 0, true);
             m.Play(2, Constant(100, 1000), 0.5f, false);
         },
         true},
        {"a loop turned up again",
         [](AudioMixer& m) {
             m.Play(1, Constant(100, 10), 0, true);
             m.SetVolume(1, 0.2f);
         },
         true},
        {"stopped",
         [](AudioMixer& m) {
             m.Play(1, Constant(100, 10), 1, true);
             m.Stop(1);
         },
         false},
    };
    for (const Case& c : cases) {
        AudioMixer mixer;
        c.setUp(mixer);
        EXPECT_EQ(mixer.Audible(), c.audible) << c.what;
    }
}

TEST(AudioMix, ManyVoicesAtOnceAllSound)
{
    AudioMixer mixer;
    for (int voice = 1; voice <= 40; ++voice) mixer.Play(voice, Constant(100, 16), 1, false);
    EXPECT_EQ(mixer.busySlots(), 40);
    EXPECT_EQ(Mixed(mixer, 4)[0], 4000);
    // Buffers longer than the mixer's inner block are mixed whole.
    mixer.Play(1, Ramp(3000), 1, false);
    for (int voice = 2; voice <= 40; ++voice) mixer.Stop(voice);
    auto left = Left(Mixed(mixer, 2000));
    EXPECT_EQ(left[0], 1);
    EXPECT_EQ(left[1999], 2000);
}

// --- Streaming a looped file ---

// Frames i of a two-channel ramp that runs through the whole 16-bit range.
std::vector<int> StereoRamp(int frames)
{
    std::vector<int> s;
    for (int i = 0; i < frames; ++i) {
        s.push_back((i * 37) % 65536 - 32768);
        s.push_back(-((i * 37) % 65536 - 32768) - 1);
    }
    return s;
}

TEST_F(AudioFiles, StreamInTheMixFormatWrapsAroundSampleExact)
{
    const int frames = 3001;  // odd: the wrap falls inside a read piece
    WavFile wav{.samples = StereoRamp(frames), .junkChunk = true};
    WavStream stream;
    std::string error;
    ASSERT_TRUE(stream.Open(wav.Write(Path("music.wav")), error)) << error;
    EXPECT_EQ(stream.dataFrames(), frames);

    // Three and a half loops read in uneven buffers: every frame is the file's, in order.
    std::vector<int16_t> out;
    for (int read : {700, 1, 2999, 1024, 4000, 1777}) {
        std::vector<int16_t> part(size_t(read * kCh));
        stream.Read(part.data(), read);
        out.insert(out.end(), part.begin(), part.end());
    }
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], wav.samples[i % wav.samples.size()]) << "sample " << i << ", loop " << i / wav.samples.size();
    EXPECT_FALSE(stream.failed());
}

// Feeds the stream `frames` frames and answers the left side.
std::vector<int16_t> StreamLeft(WavStream& stream, int frames)
{
    std::vector<int16_t> out(size_t(frames * kCh));
    stream.Read(out.data(), frames);
    return Left(out);
}

TEST_F(AudioFiles, StreamOfOtherFormatsConvertsAndLoopsWithoutAClick)
{
    // 8-bit mono at the mix rate converts exactly; 22 kHz mono is resampled. Both loops hold a
    // whole number of periods of a sine, so a seamless loop is the same sine on and on: a gap or
    // a jump at the seam breaks the period.
    struct Case {
        const char* what;
        int rate, bits, period;  // period: in the file's frames
    } cases[] = {{"8-bit mono 44.1 kHz", 44100, 8, 90}, {"16-bit mono 22.05 kHz", 22050, 16, 49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavFile wav;
        wav.rate = c.rate;
        wav.channels = 1;
        wav.bits = c.bits;
        const int frames = c.period * 31;
        for (int i = 0; i < frames; ++i) {
            double s = std::sin(2 * M_PI * (i % c.period) / c.period);
            wav.samples.push_back(c.bits == 8 ? int(std::lround(128 + 100 * s)) : int(std::lround(16000 * s)));
        }
        WavStream stream;
        std::string error;
        ASSERT_TRUE(stream.Open(wav.Write(Path("loop.wav")), error)) << error;
        const int outPeriod = c.period * MixFormat::kRate / c.rate;  // 44100 / 22050 = 2
        const int outLoop = frames * MixFormat::kRate / c.rate;
        auto left = StreamLeft(stream, outLoop * 3);
        // SDL's own rounding (its vector and plain paths differ by a step), and the resampler's
        // error, about 1 %; a gap or a jump at the seam is thousands of steps off.
        const int tolerance = c.bits == 8 ? 2 : 400;
        int worst = 0;
        for (int i = outLoop / 2; i < outLoop * 5 / 2; ++i)
            worst = std::max(worst, std::abs(left[size_t(i)] - left[size_t(i - outPeriod)]));
        EXPECT_LE(worst, tolerance) << "the signal one period back differs somewhere across the seams";
        if (c.bits == 8) {
            EXPECT_EQ(left[0], (wav.samples[0] - 128) * 256);  // U8 -> S16 exactly
        }
    }
}

TEST_F(AudioFiles, StreamRefusesWhatItCannotPlayAndCutsAnOverlongDataChunk)
{
    std::vector<int> some = StereoRamp(100);
    struct Case {
        const char* what;
        WavFile wav;
        bool opens;
        long long frames;  // when it opens
    } cases[] = {
        {"truncated header", WavFile{.samples = some, .keepBytes = 30}, false, 0},
        {"no data at all", WavFile{}, false, 0},
        {"ADPCM", WavFile{.formatCode = 2, .samples = some}, false, 0},
        {"24-bit", WavFile{.bits = 24, .samples = some}, false, 0},
        {"data chunk longer than the file", WavFile{.samples = some, .claimedDataBytes = 1 << 30}, true, 100},
        {"file cut inside a frame", WavFile{.samples = some, .keepBytes = 44 + 4 * 60 + 3}, true, 60},
    };
    for (const Case& c : cases) {
        WavStream stream;
        std::string error;
        const bool opened = stream.Open(c.wav.Write(Path("case.wav")), error);
        EXPECT_EQ(opened, c.opens) << c.what << ": " << error;
        if (opened) {
            EXPECT_EQ(stream.dataFrames(), c.frames) << c.what;
        } else {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
    WavStream missing;
    std::string error;
    EXPECT_FALSE(missing.Open(Path("none.wav"), error));
}

// An IMA ADPCM WAV (the browser's packing) of `blocks` blocks of `blockAlign` bytes: any codes
// are a valid stream, so they are drawn from a seeded generator, headers included.
std::string WriteImaWav(const std::string& path, int rate, int channels, int blockAlign, int blocks)
{
    std::vector<uint8_t> bytes;
    auto text = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    auto le = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    };
    const int frames = (blockAlign - 4 * channels) * 2 / channels + 1;
    const uint32_t dataBytes = uint32_t(blockAlign * blocks);
    text("RIFF");
    le(4 + 28 + 8 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    le(20, 4);
    le(0x11, 2);
    le(uint32_t(channels), 2);
    le(uint32_t(rate), 4);
    le(uint32_t(rate * blockAlign / frames), 4);
    le(uint32_t(blockAlign), 2);
    le(4, 2);
    le(2, 2);  // the extension: the frames of a block
    le(uint32_t(frames), 2);
    text("data");
    le(dataBytes, 4);
    uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int b = 0; b < blocks; ++b)
        for (int i = 0; i < blockAlign; ++i) {
            const int c = i / 4;
            if (c < channels && i % 4 == 2)
                bytes.push_back(uint8_t(next() % 89));  // the step's index
            else if (c < channels && i % 4 == 3)
                bytes.push_back(0);
            else
                bytes.push_back(uint8_t(next()));
        }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

TEST_F(AudioFiles, ImaAdpcmStreamsAsSdlDecodesItAndLoopsSampleExact)
{
    // In the mix format nothing is resampled, so the stream must give SDL's own decoding of the
    // whole file, loop after loop.
    const std::string file = WriteImaWav(Path("music.wav"), MixFormat::kRate, 2, 8 + 8 * 16, 40);
    std::string error;
    auto whole = DecodeWav(file, error);
    ASSERT_NE(whole, nullptr) << error;
    WavStream stream;
    ASSERT_TRUE(stream.Open(file, error)) << error;
    const size_t loop = whole->samples.size();
    ASSERT_EQ(loop, size_t(40 * 129 * 2));
    EXPECT_EQ(stream.dataFrames(), 40 * 129);
    std::vector<int16_t> out(loop * 5 / 2);
    stream.Read(out.data(), int(out.size() / 2));
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], whole->samples[i % loop]) << "sample " << i;
    EXPECT_FALSE(stream.failed());
    // Mono at half the rate, as the browser's music is packed: it opens and is resampled.
    WavStream mono;
    ASSERT_TRUE(mono.Open(WriteImaWav(Path("mono.wav"), 22050, 1, 512, 8), error)) << error;
    std::vector<int16_t> some(4096);
    mono.Read(some.data(), 2048);
    EXPECT_FALSE(mono.failed());
    EXPECT_NE(std::count(some.begin(), some.end(), 0), std::ptrdiff_t(some.size()));

    // Its file is small, but decoded whole it would pass the bound: looped, it streams.
    SdlAudioDevice device;
    if (!device.open()) return;
    const std::string packed = WriteImaWav(Path("packed.wav"), 22050, 1, 512, 70);
    ASSERT_LT(std::filesystem::file_size(packed), size_t(SdlAudioDevice::kStreamBytes / 8));
    device.Play(1, std::make_shared<AudioClip>(AudioClip{"Sounds/packed", packed, 0}), 1, true);
    EXPECT_EQ(device.streamingVoice(), 1);
    EXPECT_EQ(device.decodedClips(), 0u);
}

TEST_F(AudioFiles, StreamWhoseFileWentAwayTurnsSilentAndSaysSo)
{
    // Longer than the block the stream reads at once, so that some of it is still to be read.
    WavFile wav{.samples = StereoRamp(100000)};
    WavStream stream;
    std::string error;
    const std::string file = wav.Write(Path("gone.wav"));
    ASSERT_TRUE(stream.Open(file, error)) << error;
    // Cut the file under the open stream: what was read is played, then silence.
    std::filesystem::resize_file(file, 44 + 4 * 2000);
    auto left = StreamLeft(stream, 100000);
    EXPECT_TRUE(stream.failed());
    EXPECT_EQ(left.back(), 0);
}

// --- Decoding whole ---

TEST_F(AudioFiles, DecodingConvertsWhatSdlReadsAndRefusesTheRest)
{
    std::vector<int> mono16, mono8;
    for (int i = 0; i < 2205; ++i) {
        mono16.push_back(int(std::lround(12000 * std::sin(2 * M_PI * i / 49.0))));
        mono8.push_back(128 + (i % 50) - 25);
    }
    struct Case {
        const char* what;
        WavFile wav;
        size_t frames;  // 0: refused
    } cases[] = {
        {"16-bit stereo 44.1 kHz", WavFile{.samples = StereoRamp(500)}, 500},
        {"8-bit mono", WavFile{.channels = 1, .bits = 8, .samples = mono8}, 2205},
        {"22 kHz mono, doubled", WavFile{.rate = 22050, .channels = 1, .samples = mono16}, 4410},
        {"truncated header", WavFile{.samples = StereoRamp(500), .keepBytes = 20}, 0},
        {"data chunk longer than the file", WavFile{.samples = StereoRamp(500), .claimedDataBytes = 1 << 20}, 500},
        {"not a WAV", WavFile{.formatCode = 0x55, .samples = StereoRamp(10)}, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = DecodeWav(c.wav.Write(Path("case.wav")), error);
        if (c.frames == 0) {
            EXPECT_EQ(clip, nullptr) << c.what;
            EXPECT_FALSE(error.empty()) << c.what;
            continue;
        }
        ASSERT_NE(clip, nullptr) << c.what << ": " << error;
        // The resampler may round the length by a frame or so.
        EXPECT_NEAR(double(clip->frames()), double(c.frames), 4) << c.what;
        if (c.wav.channels == 1 && c.wav.bits == 8) {
            EXPECT_EQ(clip->samples[0], clip->samples[1]) << "mono goes to both sides";
        }
    }
}

// --- The device over SDL's drivers ---

TEST_F(AudioFiles, DeviceStreamsLongLoopsOneAtATimeEffectsStayDecoded)
{
    SdlAudioDevice device;
    if (!device.open()) GTEST_SKIP() << "no audio device, not even a dummy one";
    auto map = GeneratedClip("Bgm_LevelScene"), play = GeneratedClip("Bgm_GameScene1"), click = GeneratedClip("Click");

    device.Play(1, map, 0.8f, true);
    EXPECT_EQ(device.streamingVoice(), 1);
    EXPECT_EQ(device.decodedClips(), 0u) << "music is not decoded whole";
    EXPECT_FLOAT_EQ(device.State(1).volume, 0.8f);
    EXPECT_TRUE(device.State(1).streamed);

    device.SetVolume(1, 0);  // muting
    EXPECT_EQ(device.State(1).volume, 0);
    device.Pause(1, true);
    EXPECT_TRUE(device.State(1).paused);
    device.Pause(1, false);
    EXPECT_FALSE(device.State(1).paused);

    // A short loop and an effect are decoded and mixed beside the music.
    device.Play(2, click, 1, true);
    device.Play(3, click, 1, false);
    EXPECT_EQ(device.decodedClips(), 1u);
    EXPECT_EQ(device.streamingVoice(), 1);
    EXPECT_TRUE(device.State(2).playing);

    // Another voice's music takes over; stopping the first voice leaves it playing.
    device.Play(4, play, 1, true);
    EXPECT_EQ(device.streamingVoice(), 4);
    device.Stop(1);
    EXPECT_EQ(device.streamingVoice(), 4);

    // The same voice playing the music once, not looped, holds it decoded like any sound.
    device.Play(4, play, 1, false);
    EXPECT_EQ(device.streamingVoice(), 0);
    EXPECT_FALSE(device.State(4).streamed);
    EXPECT_EQ(device.decodedClips(), 2u);

    device.Play(5, map, 1, true);
    device.Stop(5);
    EXPECT_EQ(device.streamingVoice(), 0);
    EXPECT_FALSE(device.State(5).playing);
}

TEST_F(AudioFiles, TheDeviceClosesAfterAWhileOfSilenceAndOpensForTheNextSound)
{
    SdlAudioDevice device;
    if (!device.open()) GTEST_SKIP() << "no audio device, not even a dummy one";
    auto music = GeneratedClip("Bgm_LevelScene"), click = GeneratedClip("Click");
    device.Play(1, music, 0.8f, true);
    device.Tick(SdlAudioDevice::kCloseAfter * 2);
    EXPECT_TRUE(device.running()) << "music is heard";

    device.SetVolume(1, 0);  // the player turned the music off
    device.Tick(SdlAudioDevice::kCloseAfter / 2);
    EXPECT_TRUE(device.running()) << "not silent for long enough yet";
    device.Tick(SdlAudioDevice::kCloseAfter / 2);
    EXPECT_FALSE(device.running());
    EXPECT_TRUE(device.open()) << "closed for silence is not without a device";
    EXPECT_TRUE(device.State(1).playing) << "the muted music keeps its place";

    device.Play(2, click, 1, false);
    EXPECT_TRUE(device.running()) << "an effect opens it again";
    device.Tick(SdlAudioDevice::kCloseAfter * 2);
    EXPECT_TRUE(device.running()) << "the effect has just begun";
    for (int i = 0; i < 300 && device.busySlots() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the effect plays out
    device.Tick(SdlAudioDevice::kCloseAfter);
    EXPECT_FALSE(device.running());

    device.SetVolume(1, 0.5f);  // the music back on
    EXPECT_TRUE(device.running());
    EXPECT_FLOAT_EQ(device.State(1).volume, 0.5f);
    EXPECT_EQ(device.streamingVoice(), 1);
    device.Pause(1, true);
    device.Tick(SdlAudioDevice::kCloseAfter);
    EXPECT_FALSE(device.running());
    device.Pause(1, false);
    EXPECT_TRUE(device.running());
}

TEST_F(AudioFiles, DeviceWarnsOncePerBrokenFileAndIgnoresItsCalls)
{
    SdlAudioDevice device;
    if (!device.open()) GTEST_SKIP() << "no audio device, not even a dummy one";
    const std::string broken = WavFile{.samples = StereoRamp(500), .keepBytes = 20}.Write(Path("broken.wav"));
    // Long enough to be streamed when looped, but not a WAV: neither streams nor decodes.
    std::vector<int> big = StereoRamp(200000);
    const std::string bigBroken = WavFile{.formatCode = 0x55, .samples = big}.Write(Path("big-broken.wav"));
    for (const std::string& file : {broken, bigBroken}) {
        auto clip = std::make_shared<AudioClip>(AudioClip{"Sounds/Broken", file, 0});
        for (int i = 0; i < 3; ++i) device.Play(7, clip, 1, i % 2 == 0);
        EXPECT_EQ(WarningsAbout(file), 1) << file;
        EXPECT_FALSE(device.State(7).playing);
    }
    EXPECT_EQ(device.streamingVoice(), 0);

    // A stream whose file breaks while it plays is reported once on the next call.
    const std::string cut = WavFile{.samples = big}.Write(Path("cut.wav"));
    device.Play(8, std::make_shared<AudioClip>(AudioClip{"Sounds/Cut", cut, 0}), 1, true);
    ASSERT_EQ(device.streamingVoice(), 8);
    std::filesystem::resize_file(cut, 1000);
    for (int i = 0; i < 200 && WarningsAbout(cut) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the audio thread reads on
        device.SetVolume(8, 1);
        device.Stop(99);
    }
    device.Stop(99);
    EXPECT_EQ(WarningsAbout(cut), 1);
}

// Runs `body` with SDL's audio on the named driver, then puts the test process's audio back.
template <typename Body>
void WithAudioDriver(const char* driver, Body body)
{
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio is held open elsewhere";
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    body();
    if (before)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioFiles, WithoutADeviceEverythingIsAcceptedInSilence)
{
    WithAudioDriver("no-such-driver", [&] {
        std::vector<std::string> infos;
        int id = Log::Subscribe([&](const std::string& c, const std::string&, LogType type) {
            if (type == LogType::Log) infos.push_back(c);
        });
        {
            SdlAudioDevice device;
            EXPECT_FALSE(device.open());
            auto click = GeneratedClip("Click");
            device.Play(1, click, 1, false);
            device.Play(2, GeneratedClip("Bgm_LevelScene"), 1, true);
            device.SetVolume(1, std::numeric_limits<float>::quiet_NaN());
            device.Pause(1, true);
            device.Stop(1);
            EXPECT_EQ(device.streamingVoice(), 0);
            EXPECT_EQ(device.decodedClips(), 0u);
        }
        Log::Unsubscribe(id);
        int said = 0;
        for (const auto& line : infos) said += line.rfind("No audio device, sound is off: ", 0) == 0;
        EXPECT_EQ(said, 1);
        EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    });
}

TEST_F(AudioFiles, TheDeviceCallbackWritesTheMixToTheDisk)
{
    const std::string out = Path("out.raw");
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);  // no need to wait in real time
    WithAudioDriver("disk", [&] {
        {
            SdlAudioDevice device;
            ASSERT_TRUE(device.open()) << "SDL's disk driver always opens";
            const std::string ramp = WavFile{.samples = StereoRamp(4000)}.Write(Path("ramp.wav"));
            device.Play(1, std::make_shared<AudioClip>(AudioClip{"Sounds/Ramp", ramp, 0}), 0.5f, true);
            std::error_code ec;
            for (int i = 0; i < 500 && std::filesystem::file_size(out, ec) < 200000; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(out, std::ios::binary);
        std::vector<int16_t> written(std::filesystem::file_size(out) / 2);
        in.read(reinterpret_cast<char*>(written.data()), std::streamsize(written.size() * 2));
        // The device may have written silence before the voice began; from the voice's first
        // frame on, the file holds the ramp at half volume, looping.
        size_t start = 0;
        while (start < written.size() && written[start] == 0) ++start;
        start -= start % kCh;
        const std::vector<int> ramp = StereoRamp(4000);
        ASSERT_GT(written.size(), start + ramp.size() * 2) << "less than two loops written";
        for (size_t i = 0; i < ramp.size() * 2; ++i)
            ASSERT_EQ(written[start + i], int16_t((int64_t(ramp[i % ramp.size()]) * 32768) >> 16)) << i;
    });
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unsetenv("SDL_DISKAUDIODELAY");
}

}  // namespace
