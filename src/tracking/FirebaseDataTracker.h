#pragma once
#include <string>

#include "tracking/DataTracker.h"

namespace TovrelGames::Tracking {

// A tracker for the platform's Firebase plug-in, offered to games that register it (this one
// does not).
class FirebaseDataTracker : public DataTracker {
public:
    // Starts the plug-in with the current activity and sends the stored user label, if any.
    void init(const std::string& parameters) override;
    void trackEvent(const std::string& eventName, const std::string& label, const TrackParameters& parameters) override;
    void trackLevel(const std::string& type, const std::string& level) override;
};

}  // namespace TovrelGames::Tracking
