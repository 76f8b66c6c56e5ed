#pragma once
#include <cstdint>

#include "sound/Buffer.h"

// Instrument voices mixed into a buffer. Times are in seconds, frequencies in hertz and amplitudes
// linear; every voice starts and ends at zero so nothing clicks.
namespace sound::synth {

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double Midi(double note);

// A plucked string (guzheng-like): decaying harmonics, a slight upward settle of the pitch at the
// start and a gentle vibrato in the tail. `bright` 0..1 sets how many harmonics ring; a `bend`
// starts that many semitones low and presses up to the pitch, as a player pressing the string.
void Pluck(Buffer& b, double t0, double freq, float amp, double decay = 1.6, float bright = 0.6f, float vibrato = 1.0f,
           float bend = 0.0f);

// A bell: inharmonic partials, each decaying at its own rate.
void Bell(Buffer& b, double t0, double freq, float amp, double decay = 1.2);

// An FM chime (ratio `ratio`, modulation index falling from `index` to 0).
void Chime(Buffer& b, double t0, double freq, float amp, double decay = 0.8, double ratio = 3.5, double index = 2.5);

// A sine gliding from f0 to f1 (exponential), with attack and release in seconds.
void Glide(Buffer& b, double t0, double dur, double f0, double f1, float amp, double attack = 0.005,
           double release = 0.05, float vibratoDepth = 0.0f);

// A soft sustained pad note: detuned sines with a slow attack and release.
void Pad(Buffer& b, double t0, double dur, double freq, float amp, double attack = 0.8, double release = 1.2);

// A warm brass-like tone: a few harmonics with a swelling brightness.
void Horn(Buffer& b, double t0, double dur, double freq, float amp);

// A band of noise (centre frequency, width as a fraction) with an exponential decay.
void Noise(Buffer& b, double t0, double dur, double centre, double width, float amp, double decay, std::uint32_t seed,
           double attack = 0.001);

// A woodblock knock: short inharmonic partials.
void Wood(Buffer& b, double t0, double freq, float amp, double decay = 0.03);

// A soft kick-like thump falling from f0 to f1.
void Thump(Buffer& b, double t0, double f0, double f1, float amp, double decay = 0.12);

}  // namespace sound::synth
