#include "sound/EffectLibrary.h"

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

// Pentatonic steps above C (C D E G A) for sparkles and arpeggios.
double Penta(int octave, int step)
{
    static const int semis[5] = {0, 2, 4, 7, 9};
    int o = octave + step / 5, s = step % 5;
    return Midi(12 * (o + 1) + semis[s]);
}

Buffer Effect(int id)
{
    switch (id) {
        case 0: {  // FlipCard: a soft wooden tap
            Buffer b(kRate, 0.2);
            Wood(b, 0.002, 820, 0.9f, 0.022);
            Wood(b, 0.002, 1640, 0.25f, 0.012);
            Noise(b, 0.0, 0.02, 2500, 1.2, 0.25f, 0.004, 7);
            return b;
        }
        case 1: {  // MatchCard: a bright two-note chime
            Buffer b(kRate, 1.3);
            Bell(b, 0.0, Midi(88), 0.5f, 0.45);    // E6
            Bell(b, 0.085, Midi(95), 0.55f, 0.6);  // B6
            Chime(b, 0.085, Midi(107), 0.08f, 0.25, 2.0, 1.0);
            Reverb(0.8f, 0.4f, 0.35f).Apply(b);
            return b;
        }
        case 2: {  // MatchJoker: a quick magic run of chimes
            Buffer b(kRate, 1.6);
            for (int i = 0; i < 5; ++i) Chime(b, i * 0.06, Penta(5, i * 2), 0.35f, 0.5, 3.0, 1.8);
            for (int i = 0; i < 10; ++i) Bell(b, 0.2 + i * 0.035, Penta(6, (i * 3) % 10), 0.08f, 0.25);
            Reverb(1.0f, 0.3f, 0.45f).Apply(b);
            return b;
        }
        case 3: {  // AddStar: a ding with a rising sparkle
            Buffer b(kRate, 1.1);
            Bell(b, 0.0, Midi(93), 0.6f, 0.5);
            Glide(b, 0.0, 0.25, Midi(93), Midi(105), 0.12f, 0.01, 0.15);
            Reverb(0.8f, 0.35f, 0.35f).Apply(b);
            return b;
        }
        case 4: {  // OpenPopup: an airy swish ending in a soft blip
            Buffer b(kRate, 0.5);
            for (int i = 0; i < 6; ++i) Noise(b, i * 0.025, 0.06, 800 + i * 500, 0.6, 0.12f, 0.04, 11 + i, 0.02);
            Glide(b, 0.14, 0.14, 520, 880, 0.5f, 0.005, 0.1);
            Reverb(0.6f, 0.5f, 0.2f).Apply(b);
            return b;
        }
        case 5: {  // NoMatch: a dull low buzz
            Buffer b(kRate, 0.4);
            Horn(b, 0.0, 0.26, 110, 0.45f);
            Horn(b, 0.0, 0.26, 116.5, 0.4f);
            Thump(b, 0.0, 180, 90, 0.35f, 0.06);
            return b;
        }
        case 6: {  // Win: a rising arpeggio into a held chord with sparkles
            Buffer b(kRate, 3.2);
            const int notes[6] = {72, 76, 79, 84, 88, 91};
            for (int i = 0; i < 6; ++i) {
                Pluck(b, i * 0.09, Midi(notes[i]), 0.45f, 0.6, 0.75f, 0.0f);
                Horn(b, i * 0.09, 0.16, Midi(notes[i]), 0.12f);
            }
            for (int n : {72, 76, 79, 84}) Horn(b, 0.58, 1.3, Midi(n), 0.14f);
            Bell(b, 0.58, Midi(96), 0.3f, 0.8);
            for (int i = 0; i < 12; ++i) Bell(b, 0.65 + i * 0.07, Penta(6, (i * 7) % 10), 0.06f, 0.3);
            Reverb(1.1f, 0.35f, 0.4f).Apply(b);
            return b;
        }
        case 7: {  // Lose: a falling, sighing tone
            Buffer b(kRate, 2.0);
            Glide(b, 0.0, 0.35, Midi(67), Midi(64), 0.4f, 0.01, 0.06, 0.004f);
            Glide(b, 0.33, 0.35, Midi(64), Midi(62), 0.4f, 0.01, 0.06, 0.004f);
            Glide(b, 0.66, 0.9, Midi(62), Midi(55), 0.42f, 0.01, 0.5, 0.006f);
            Reverb(0.9f, 0.5f, 0.3f).Apply(b);
            return b;
        }
        case 8: {  // Click: a tiny tick
            Buffer b(kRate, 0.08);
            Wood(b, 0.001, 2300, 0.7f, 0.007);
            Noise(b, 0.0, 0.01, 5000, 1.0, 0.2f, 0.002, 3);
            return b;
        }
        case 9: {  // Bonus: coins and sparkles
            Buffer b(kRate, 1.5);
            Chime(b, 0.0, Midi(95), 0.4f, 0.12, 1.41, 1.2);
            Chime(b, 0.07, Midi(100), 0.45f, 0.35, 1.41, 1.2);
            std::uint32_t x = 99;
            for (int i = 0; i < 14; ++i) {
                x = x * 1664525u + 1013904223u;
                double t = 0.1 + i * 0.045 + (x >> 28) * 0.003;
                Bell(b, t, Penta(6, int((x >> 20) % 9)), 0.1f, 0.2);
            }
            Reverb(0.9f, 0.3f, 0.35f).Apply(b);
            return b;
        }
        case 10: {  // Daily: a magical shimmer, a harp-like sweep over a glowing chord
            Buffer b(kRate, 2.6);
            for (int i = 0; i < 14; ++i) Pluck(b, i * 0.045, Penta(4, i), 0.22f, 0.9, 0.8f, 0.0f);
            for (int n : {84, 88, 91, 96}) Pad(b, 0.3, 1.6, Midi(n), 0.08f, 0.3, 1.0);
            for (int i = 0; i < 10; ++i) Bell(b, 0.6 + i * 0.09, Penta(7, (i * 2) % 7), 0.05f, 0.3);
            Reverb(1.2f, 0.25f, 0.5f).Apply(b);
            return b;
        }
        case 11: {  // PlayGameBtn: a bubbly pop
            Buffer b(kRate, 0.3);
            Glide(b, 0.0, 0.07, 260, 900, 0.6f, 0.002, 0.03);
            Glide(b, 0.05, 0.06, 500, 1400, 0.35f, 0.002, 0.03);
            Reverb(0.4f, 0.5f, 0.15f).Apply(b);
            return b;
        }
        // The three stars answer one, two and three strikes, each with its own voice, so they
        // tell apart by rhythm, colour and length and not only by pitch.
        case 12: {  // star1: one warm mallet note, short and dry
            Buffer b(kRate, 0.9);
            Pluck(b, 0.0, Midi(84), 0.5f, 0.35, 0.35f, 0.0f);
            Wood(b, 0.0, Midi(84) * 2, 0.25f, 0.03);
            Bell(b, 0.0, Midi(96), 0.12f, 0.25);
            Reverb(0.5f, 0.5f, 0.2f).Apply(b);
            return b;
        }
        case 13: {  // star2: two bright bells a third apart with an FM shimmer
            Buffer b(kRate, 1.4);
            Bell(b, 0.0, Midi(86), 0.45f, 0.45);
            Bell(b, 0.12, Midi(90), 0.5f, 0.6);
            Chime(b, 0.12, Midi(102), 0.14f, 0.35, 3.0, 1.5);
            Reverb(0.9f, 0.3f, 0.35f).Apply(b);
            return b;
        }
        case 14: {  // star3: a three-note fanfare into a held chord and a sparkling run
            Buffer b(kRate, 2.2);
            const int notes[3] = {84, 88, 91};
            for (int i = 0; i < 3; ++i) {
                Bell(b, i * 0.1, Midi(notes[i] + 7), 0.35f, 0.5);
                Horn(b, i * 0.1, 0.14, Midi(notes[i]), 0.12f);
            }
            for (int n : {79, 84, 88, 91}) Pad(b, 0.3, 1.3, Midi(n), 0.08f, 0.05, 0.9);
            for (int i = 0; i < 9; ++i) Chime(b, 0.32 + i * 0.045, Penta(7, i), 0.07f, 0.3, 2.0, 1.2);
            Reverb(1.2f, 0.25f, 0.45f).Apply(b);
            return b;
        }
        case 15: {  // Mismatch: two quick wooden knocks sliding down, a tile's "no"
            Buffer b(kRate, 0.35);
            Wood(b, 0.0, 520, 0.7f, 0.03);
            Wood(b, 0.09, 390, 0.6f, 0.035);
            Glide(b, 0.0, 0.16, 330, 220, 0.22f, 0.005, 0.08);
            return b;
        }
    }
    return Buffer(kRate, 0.1);
}

}  // namespace

const std::vector<std::string>& EffectLibrary::Names()
{
    static const std::vector<std::string> names = {
        "FlipCard", "MatchCard", "MatchJoker", "AddStar",     "OpenPopup", "NoMatch", "Win",   "Lose",
        "Click",    "Bonus",     "Daily",      "PlayGameBtn", "star1",     "star2",   "star3", "Mismatch"};
    return names;
}

Buffer EffectLibrary::Make(int id)
{
    Buffer b = Effect(id);
    WavWriter::TrimTail(b);
    WavWriter::FadeEdges(b, 0.0015, 0.03);
    Level(b);
    return b;
}

void EffectLibrary::Level(Buffer& b)
{
    const Levels now = Loudness::Measure(b.s, 1, b.rate);
    if (now.activeLufs <= -200) return;
    // The common loudness, unless that would push the peak past the ceiling.
    const double gainDb = std::min(kEffectLoudness - now.activeLufs, kPeakCeiling - now.peakDb);
    const float gain = float(std::pow(10.0, gainDb / 20.0));
    for (float& v : b.s) v *= gain;
}

}  // namespace sound
