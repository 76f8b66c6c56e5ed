#pragma once
#include <map>
#include <string>

namespace TovrelGames::Tracking {

// The AppsFlyer attribution client: the calls the game makes on it.
class IAppsFlyer {
public:
    virtual ~IAppsFlyer() = default;
    virtual void SetAppsFlyerKey(const std::string& key) = 0;
    virtual void SetAppID(const std::string& appId) = 0;
    // Starts the client; `callbackObject` names the receiver of its callbacks.
    virtual void InitSDK(const std::string& key, const std::string& callbackObject) = 0;
    virtual void TrackRichEvent(const std::string& eventName, const std::map<std::string, std::string>& values) = 0;
};

}  // namespace TovrelGames::Tracking
