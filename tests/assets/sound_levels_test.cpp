// The generated sounds as a player hears them: effects at one loudness, the three star tones
// telling apart by more than pitch, and the music loops in stereo that wrap without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sound/Loudness.h"

namespace {

const std::string kSounds = std::string(MAHJONG_BIN_DIR) + "/gen/Sounds/";

struct Wav {
    std::vector<float> samples;  // interleaved
    int channels = 0, rate = 0;
    size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    double Seconds() const { return rate ? double(Frames()) / rate : 0; }
    float At(size_t frame, int ch) const { return samples[frame * size_t(channels) + size_t(ch)]; }
};

Wav Load(const std::string& name)
{
    Wav w;
    std::string error;
    EXPECT_TRUE(sound::Loudness::ReadWav(kSounds + name + ".wav", w.samples, w.channels, w.rate, error)) << error;
    return w;
}

// Seconds from the start until the 10 ms envelope has fallen 30 dB under its loudest block for good.
double RingSeconds(const Wav& w)
{
    const size_t block = size_t(w.rate / 100);
    std::vector<double> power;
    for (size_t start = 0; start + block <= w.Frames(); start += block) {
        double sum = 0;
        for (size_t i = start; i < start + block; ++i) sum += double(w.At(i, 0)) * w.At(i, 0);
        power.push_back(sum / double(block));
    }
    const double top = *std::max_element(power.begin(), power.end());
    size_t last = 0;
    for (size_t i = 0; i < power.size(); ++i)
        if (power[i] >= top * 0.001) last = i;
    return double(last + 1) / 100.0;
}

const char* const kEffects[] = {"FlipCard", "MatchCard", "MatchJoker", "AddStar", "OpenPopup", "NoMatch",
                                "Win",      "Lose",      "Click",      "Bonus",   "Daily",     "PlayGameBtn",
                                "star1",    "star2",     "star3",      "Mismatch"};

TEST(GeneratedSounds, EffectsShareOneLoudnessUnderTheCeiling)
{
    std::vector<double> loudness;
    for (const char* name : kEffects) {
        Wav w = Load(name);
        ASSERT_EQ(w.channels, 1) << name;
        sound::Levels l = sound::Loudness::Measure(w.samples, w.channels, w.rate);
        EXPECT_LE(l.peakDb, -0.9) << name << " peaks too close to full scale";
        loudness.push_back(l.activeLufs);
    }
    const auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end());
    EXPECT_LE(*loudest - *quietest, 1.0) << "effects spread from " << *quietest << " to " << *loudest << " LUFS";
}

TEST(GeneratedSounds, StarTonesDifferInLengthAndRingNotOnlyInPitch)
{
    const Wav stars[3] = {Load("star1"), Load("star2"), Load("star3")};
    for (int k = 0; k < 2; ++k) {
        EXPECT_GE(stars[k + 1].Seconds() - stars[k].Seconds(), 0.3) << "star" << k + 1 << " and star" << k + 2;
        EXPECT_GE(RingSeconds(stars[k + 1]) - RingSeconds(stars[k]), 0.25) << "star" << k + 1 << " and star" << k + 2;
    }
}

class MusicLoop : public testing::TestWithParam<const char*> {};

TEST_P(MusicLoop, IsStereoAtFullRateAndWrapsWithoutAJump)
{
    Wav w = Load(GetParam());
    ASSERT_EQ(w.rate, 44100);
    ASSERT_EQ(w.channels, 2);
    ASSERT_GT(w.Frames(), size_t(w.rate));
    // Truly two sides, not one copied.
    double ll = 0, rr = 0, lr = 0;
    for (size_t i = 0; i < w.Frames(); ++i) {
        ll += double(w.At(i, 0)) * w.At(i, 0);
        rr += double(w.At(i, 1)) * w.At(i, 1);
        lr += double(w.At(i, 0)) * w.At(i, 1);
    }
    EXPECT_LT(lr / std::sqrt(ll * rr), 0.95);
    const size_t last = w.Frames() - 1, edge = size_t(w.rate / 20);
    for (int ch = 0; ch < 2; ++ch) {
        // The step from the last sample to the first is no bigger than the steps the music makes
        // anyway (its 99.9th percentile).
        std::vector<float> steps;
        for (size_t i = 0; i < last; ++i) steps.push_back(std::fabs(w.At(i + 1, ch) - w.At(i, ch)));
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
        const float usual = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::fabs(w.At(0, ch) - w.At(last, ch)), usual) << "channel " << ch;
        // No drop or swell across the wrap: the last and first 50 ms are at about one level.
        double end = 0, start = 0;
        for (size_t i = 0; i < edge; ++i) {
            end += double(w.At(last - i, ch)) * w.At(last - i, ch);
            start += double(w.At(i, ch)) * w.At(i, ch);
        }
        EXPECT_LT(std::fabs(10 * std::log10(end / start)), 6.0) << "channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P(GeneratedSounds, MusicLoop, testing::Values("Bgm_LevelScene", "Bgm_GameScene1"));

}  // namespace
