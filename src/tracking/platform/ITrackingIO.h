#pragma once
#include <string>

namespace TovrelGames::Tracking {

// The TrackingIO attribution client: its manual start.
class ITrackingIO {
public:
    virtual ~ITrackingIO() = default;
    virtual void Init(const std::string& appKey, const std::string& channelId) = 0;
};

}  // namespace TovrelGames::Tracking
