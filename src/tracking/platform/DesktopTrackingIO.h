#pragma once
#include "tracking/platform/ITrackingIO.h"

namespace TovrelGames::Tracking {

// Desktop stand-in for the TrackingIO client: logs and records every call.
class DesktopTrackingIO : public ITrackingIO {
public:
    void Init(const std::string& appKey, const std::string& channelId) override;
};

}  // namespace TovrelGames::Tracking
