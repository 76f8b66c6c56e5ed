#pragma once
#include "sound/Buffer.h"

namespace sound {

// A small room reverb (parallel damped combs into series all-passes), applied in place. Linear
// and time-invariant, so a looped track can fold its tail back onto its start.
class Reverb {
public:
    // `size` scales the room (1 = medium), `damp` 0..1 darkens the tail, `wet` is the tail level.
    Reverb(float size, float damp, float wet) : size_(size), damp_(damp), wet_(wet) {}

    // Mixes the reverberated signal into the buffer (the dry signal stays).
    void Apply(Buffer& b) const;

private:
    float size_, damp_, wet_;
};

}  // namespace sound
