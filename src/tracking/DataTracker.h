#pragma once
#include <string>

#include "tracking/TrackParameters.h"

namespace TovrelGames::Tracking {

// An analytics destination that the fan-out hands every event to.
class DataTracker {
public:
    virtual ~DataTracker() = default;
    virtual void init(const std::string& parameters) = 0;
    virtual void trackEvent(const std::string& eventName, const std::string& label, const TrackParameters& parameters) = 0;
    virtual void trackLevel(const std::string& type, const std::string& level) = 0;
};

}  // namespace TovrelGames::Tracking
