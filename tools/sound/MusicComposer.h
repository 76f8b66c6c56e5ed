#pragma once
#include <string>
#include <vector>

#include "sound/Buffer.h"

namespace sound {

// The two sides of a stereo sound.
struct Stereo {
    Buffer left, right;
};

// How one music track goes: tempo, key, chords, and how busy and bright it is.
struct TrackPlan {
    std::string name;
    double bpm;
    int bars;
    int tonic;                             // MIDI note of the tonic in octave 4
    std::vector<std::vector<int>> chords;  // per bar of the progression: semitones above the tonic
    std::vector<int> bass;                 // per bar of the progression: bass semitone above the tonic
    unsigned seed;
    bool lively;  // eighth-note accompaniment and light percussion
};

// Writes pentatonic guzheng-style pieces over a soft pad as seamless loops: the piece is rendered
// with a tail, the reverb runs over the whole, and the tail is folded back onto the start so the
// end flows into the beginning without a click.
class MusicComposer {
public:
    // The two tracks of the game: "Bgm_LevelScene" and "Bgm_GameScene1".
    static const std::vector<TrackPlan>& Tracks();
    // The finished loop of a plan at 44100 Hz, stereo.
    static Stereo Compose(const TrackPlan& plan);
    // The loops' loudness (LUFS while they sound), a little under the effects'.
    static constexpr double kMusicLoudness = -19.0;
};

}  // namespace sound
