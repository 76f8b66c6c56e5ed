#pragma once
#include <string>

#include "tracking/DataTracker.h"

namespace TovrelGames::Tracking {

// A tracker for Umeng, offered to games that register it (this one does not).
class UmengDataTracker : public DataTracker {
public:
    // Starts Umeng with `appKey` and the channel "default".
    explicit UmengDataTracker(const std::string& appKey);
    void init(const std::string& parameters) override;
    void trackEvent(const std::string& eventName, const std::string& label, const TrackParameters& parameters) override;
    // "BattleStart", "BattleFinish" and "BattleFail" become Umeng level calls; other types are ignored.
    void trackLevel(const std::string& type, const std::string& level) override;
};

}  // namespace TovrelGames::Tracking
