#include "sound/MusicComposer.h"

#include <algorithm>
#include <cmath>

#include "sound/Loudness.h"
#include "sound/Reverb.h"
#include "sound/Synth.h"
#include "sound/WavWriter.h"

namespace sound {

using namespace synth;

namespace {

constexpr int kRate = 44100;

// Small deterministic generator, so every build writes the same music.
struct Dice {
    unsigned x;
    int Roll(int n)
    {
        x = x * 1103515245u + 12345u;
        return int((x >> 16) % unsigned(n));
    }
};

// Major pentatonic step p (any integer) above the tonic, in semitones.
int Step(int p)
{
    static const int semis[5] = {0, 2, 4, 7, 9};
    int o = p >= 0 ? p / 5 : -((-p + 4) / 5);
    return 12 * o + semis[p - 5 * o];
}

// The pentatonic step nearest to a chord tone, used to land strong beats on the harmony.
int SnapToChord(int p, int tonicShift, const std::vector<int>& chord)
{
    int best = p, bestDist = 99;
    for (int q = p - 2; q <= p + 2; ++q) {
        int pc = ((Step(q) + tonicShift) % 12 + 12) % 12;
        for (int c : chord)
            if ((c % 12 + 12) % 12 == pc && std::abs(q - p) < bestDist) best = q, bestDist = std::abs(q - p);
    }
    return best;
}

struct Note {
    double beat, length;
    int step;
};

// A two-bar phrase: rhythm from a few templates, pitches by a bounded random walk.
std::vector<Note> Phrase(Dice& d, int& walk, bool lively)
{
    static const std::vector<std::vector<double>> lively_rhythms = {{0, 1, 1.5, 2, 3, 4, 5, 6},
                                                                    {0, 0.5, 1, 2, 2.5, 3, 4, 6},
                                                                    {0, 1.5, 2, 3, 3.5, 4, 4.5, 5, 6},
                                                                    {0, 1, 2, 2.5, 3, 4, 5.5, 6}};
    static const std::vector<std::vector<double>> calm_rhythms = {
        {0, 1.5, 2, 4, 5, 6}, {0, 2, 3, 4, 6}, {0, 1, 1.5, 2, 4, 5.5, 6}, {0, 2, 2.5, 3, 4, 6}};
    const auto& set = lively ? lively_rhythms : calm_rhythms;
    const auto& r = set[size_t(d.Roll(int(set.size())))];
    std::vector<Note> notes;
    for (size_t i = 0; i < r.size(); ++i) {
        double next = i + 1 < r.size() ? r[i + 1] : 8.0;
        static const int moves[7] = {-2, -1, -1, 0, 1, 1, 2};
        walk = std::clamp(walk + moves[d.Roll(7)], 3, 11);
        notes.push_back({r[i], next - r[i], walk});
    }
    return notes;
}

}  // namespace

const std::vector<TrackPlan>& MusicComposer::Tracks()
{
    static const std::vector<TrackPlan> tracks = {
        // The map: G major pentatonic, flowing eighths. G - Em7 - Asus4 - Dsus2.
        {"Bgm_LevelScene", 84, 12, 67, {{0, 4, 7}, {-3, 0, 4, 7}, {2, 7, 9}, {7, 9, 14}}, {0, -3, 2, -5}, 7, true},
        // The board: calmer, in the minor colour of the same scale (tonic A as the sixth of C).
        // Am7 - C6 - Dm(sus) - Em7, slower and sparser so it stays behind the play.
        {"Bgm_GameScene1",
         72,
         12,
         60,
         {{-3, 0, 4, 7}, {0, 4, 7, 9}, {2, 7, 9}, {4, 7, 11, 14}},
         {-3, 0, 2, 4},
         21,
         false},
    };
    return tracks;
}

Stereo MusicComposer::Compose(const TrackPlan& plan)
{
    const double beat = 60.0 / plan.bpm, bar = beat * 4;
    const double length = bar * plan.bars;
    // Each voice is written into its own stem; the stems are placed across the stereo field at the
    // end. `b` is the melody's stem.
    const double total = length + 7.0;
    Buffer b(kRate, total), pad(kRate, total), air(kRate, total), bassStem(kRate, total), accomp(kRate, total),
        perc(kRate, total), sweepL(kRate, total), sweepR(kRate, total);
    Dice dice{plan.seed};
    const size_t progression = plan.chords.size();

    for (int i = 0; i < plan.bars; ++i) {
        const auto& chord = plan.chords[size_t(i) % progression];
        const int bass = plan.bass[size_t(i) % progression];
        const double t = i * bar;
        // Pad: the chord held across the bar, breathing into the next one.
        for (int c : chord) Pad(pad, t, bar + 0.9, Midi(plan.tonic - 12 + c), plan.lively ? 0.05f : 0.06f, 0.7, 1.2);
        // A soft string-like layer an octave up, and a held sub note under the bass.
        for (int c : chord) Pad(air, t, bar + 0.9, Midi(plan.tonic + c), 0.022f, 1.0, 1.4);
        Pad(bassStem, t, bar + 0.4, Midi(plan.tonic - 24 + bass), 0.05f, 0.25, 0.6);
        // Bass plucks: root on the first beat, fifth or octave on the third.
        Pluck(bassStem, t, Midi(plan.tonic - 24 + bass), 0.30f, 2.2, 0.35f, 0.3f);
        Pluck(bassStem, t + 2 * beat, Midi(plan.tonic - 24 + bass + ((i % 2) ? 12 : 7)), 0.18f, 1.6, 0.35f, 0.3f);
        // Accompaniment: broken chords in the middle register.
        static const int lively_pattern[8] = {0, 1, 2, 1, 3, 2, 1, 2};
        static const int calm_pattern[4] = {0, 2, 1, 3};
        const int steps = plan.lively ? 8 : 4;
        for (int k = 0; k < steps; ++k) {
            int idx = plan.lively ? lively_pattern[k] : calm_pattern[k];
            int note = chord[size_t(idx) % chord.size()] + (idx >= int(chord.size()) ? 12 : 0);
            double when = t + k * (4.0 / steps) * beat;
            Pluck(accomp, when, Midi(plan.tonic - 12 + note), plan.lively ? 0.085f : 0.10f, plan.lively ? 0.8 : 1.3,
                  0.5f, 0.0f);
        }
        if (plan.lively) {
            Wood(perc, t + beat, 1200, 0.05f, 0.02);
            Wood(perc, t + 3 * beat, 1200, 0.05f, 0.02);
            Wood(perc, t + 3.5 * beat, 1500, 0.025f, 0.015);
            Thump(bassStem, t, 90, 55, 0.10f, 0.12);
        }
    }

    // Melody: phrases A B A' C, repeated with variation, ending on the tonic before the loop.
    int walk = 7;
    std::vector<std::vector<Note>> phrases;
    for (int p = 0; p < 3; ++p) phrases.push_back(Phrase(dice, walk, plan.lively));
    const int form[6] = {0, 1, 0, 2, 0, 1};
    for (int ph = 0; ph * 2 < plan.bars; ++ph) {
        std::vector<Note> notes = phrases[size_t(form[ph % 6])];
        if (ph >= 2 && form[ph % 6] == 0)
            for (Note& n : notes) n.step += (ph == 2) ? 1 : -1;  // a varied repeat
        bool last = (ph + 1) * 2 >= plan.bars;
        if (ph % 2 == 1 || last) {
            // The phrase closes on a long note: the tonic at the very end, a chord tone elsewhere.
            Note& end = notes.back();
            end.step = last ? 5 : end.step;
            end.length = 8.0 - end.beat;
        }
        for (size_t k = 0; k < notes.size(); ++k) {
            Note n = notes[k];
            const int barIndex = ph * 2 + int(n.beat / 4);
            if (barIndex >= plan.bars) continue;
            const auto& chord = plan.chords[size_t(barIndex) % progression];
            bool strong = std::fmod(n.beat, 2.0) == 0.0;
            int step = strong ? SnapToChord(n.step, 0, chord) : n.step;
            double when = ph * 2 * bar + n.beat * beat;
            float bend = (n.length >= 2.0 && dice.Roll(3) == 0) ? 2.0f : 0.0f;
            double decay = std::clamp(n.length * beat * 0.9, 0.5, 2.2);
            Pluck(b, when, Midi(plan.tonic - 12 + Step(step)), plan.lively ? 0.30f : 0.26f, decay, 0.65f, 1.0f, bend);
        }
    }
    // A quick guzheng sweep rising into the loop start and into the middle.
    for (double at : {length - beat, length / 2 - beat}) {
        for (int k = 0; k < 8; ++k)
            Pluck(k % 2 ? sweepR : sweepL, at + k * beat / 9, Midi(plan.tonic - 12 + Step(k + 3)), 0.07f + 0.01f * k,
                  0.7, 0.6f, 0.0f);
    }

    // Place the stems: bass and melody near the middle, the broken chords to the left, the
    // percussion to the right, the pads wide (the right side a few milliseconds late), the sweep
    // from side to side.
    Stereo out{Buffer(kRate, total), Buffer(kRate, total)};
    auto place = [&](const Buffer& stem, float pan, float gain, double rightDelay = 0.0) {
        const float l = gain * std::cos((pan + 1) * 0.25f * 3.14159265f),
                    r = gain * std::sin((pan + 1) * 0.25f * 3.14159265f);
        const long d = long(rightDelay * kRate);
        for (size_t i = 0; i < stem.s.size(); ++i) {
            out.left.s[i] += l * stem.s[i];
            out.right.Add(long(i) + d, r * stem.s[i]);
        }
    };
    const float centre = 1.41421356f;  // equal-power pan: the middle keeps the mono level
    place(bassStem, 0.0f, centre);
    place(b, 0.12f, centre);
    place(accomp, -0.45f, centre);
    place(perc, 0.4f, centre);
    place(pad, -0.6f, 1.0f);
    place(pad, 0.6f, 1.0f, 0.017);
    place(air, 0.7f, 1.0f);
    place(air, -0.7f, 1.0f, 0.023);
    place(sweepL, -0.55f, centre);
    place(sweepR, 0.55f, centre);
    // Rooms of slightly different size on the two sides give a wide, natural tail.
    Reverb(1.2f, 0.45f, 0.55f).Apply(out.left);
    Reverb(1.27f, 0.45f, 0.55f).Apply(out.right);
    // Fold everything past the loop end back onto the start: the loop then plays as if the
    // previous pass were still ringing.
    const size_t n = size_t(std::lround(length * kRate));
    for (Buffer* side : {&out.left, &out.right}) {
        for (size_t i = n; i < side->s.size(); ++i) side->s[i - n] += side->s[i];
        side->s.resize(n);
    }
    // One gain for both sides: the loop's loudness, with the peak kept under the ceiling.
    std::vector<float> both(2 * n);
    for (size_t i = 0; i < n; ++i) both[2 * i] = out.left.s[i], both[2 * i + 1] = out.right.s[i];
    const Levels now = Loudness::Measure(both, 2, kRate);
    const double gainDb = std::min(kMusicLoudness - now.activeLufs, -1.0 - now.peakDb);
    const float gain = float(std::pow(10.0, gainDb / 20.0));
    for (Buffer* side : {&out.left, &out.right})
        for (float& v : side->s) v *= gain;
    return out;
}

}  // namespace sound
