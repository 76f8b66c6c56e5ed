#include "engine/sdl/FramePacer.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine::sdl {

double FramePacer::Next(double dt, bool presented, double drawnShare)
{
    sinceInput_ += dt;
    sinceChange_ = presented ? 0 : sinceChange_ + dt;
    if (sinceInput_ < kQuietAfter) return full_;
    if (presented && drawnShare > kSmallShare) return full_;
    // Small changes, and the moment after any change in case more follow.
    const double quiet = sinceInput_ < kRestAfter ? 2 * full_ : kRestInterval;
    // A still picture is looked at no more often than small changes come.
    return presented || sinceChange_ < kStillAfter ? quiet : std::max(quiet, kStillInterval);
}

double FramePacer::Wait(double interval, const FrameDemand& demand)
{
    return demand.now ? interval : std::min(demand.in, kHeartbeat);
}

}  // namespace engine::sdl
