#pragma once
#include <memory>
#include <string>

#include "tracking/TrackParameters.h"

namespace TovrelGames::Tracking {

// An analytics destination that the fan-out hands every event to.
class DataTracker {
public:
    DataTracker() = default;
    // A copy is a tracker of its own, with its own lifetime.
    DataTracker(const DataTracker&) {}
    DataTracker& operator=(const DataTracker&) { return *this; }
    virtual ~DataTracker() = default;
    // Expires when this tracker is destroyed: whoever holds a plain pointer to it can tell.
    std::weak_ptr<const void> Lifetime() const { return lifetime_; }
    virtual void init(const std::string& parameters) = 0;
    virtual void trackEvent(const std::string& eventName, const std::string& label,
                            const TrackParameters& parameters) = 0;
    virtual void trackLevel(const std::string& type, const std::string& level) = 0;

private:
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};

}  // namespace TovrelGames::Tracking
