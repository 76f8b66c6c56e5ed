#pragma once
#include "tracking/platform/IAppsFlyer.h"

namespace TovrelGames::Tracking {

// Desktop stand-in for the AppsFlyer client: logs and records every call.
class DesktopAppsFlyer : public IAppsFlyer {
public:
    void SetAppsFlyerKey(const std::string& key) override;
    void SetAppID(const std::string& appId) override;
    void InitSDK(const std::string& key, const std::string& callbackObject) override;
    void TrackRichEvent(const std::string& eventName, const std::map<std::string, std::string>& values) override;
};

}  // namespace TovrelGames::Tracking
