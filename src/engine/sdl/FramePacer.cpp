#include "engine/sdl/FramePacer.h"

namespace engine::sdl {

double FramePacer::Next(double dt, bool presented, double drawnShare)
{
    sinceInput_ += dt;
    sinceChange_ = presented ? 0 : sinceChange_ + dt;
    if (sinceInput_ < kQuietAfter) return full_;
    if (presented && drawnShare > kSmallShare) return full_;
    if (presented) return sinceInput_ < kRestAfter ? 2 * full_ : 3 * full_;
    return sinceChange_ < kStillAfter ? 2 * full_ : kStillInterval;
}

}  // namespace engine::sdl
