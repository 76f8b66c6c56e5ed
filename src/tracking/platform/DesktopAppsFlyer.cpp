/*
 * Turns each AppsFlyer call into a PlatformCallLog entry under "AppsFlyer", with its arguments as
 * text; nothing is sent anywhere.
 */
#include "tracking/platform/DesktopAppsFlyer.h"

#include "tracking/platform/PlatformCallLog.h"

namespace TovrelGames::Tracking {

void DesktopAppsFlyer::SetAppsFlyerKey(const std::string& key)
{
    PlatformCallLog::Record("AppsFlyer", "SetAppsFlyerKey", {key});
}
void DesktopAppsFlyer::SetAppID(const std::string& appId)
{
    PlatformCallLog::Record("AppsFlyer", "SetAppID", {appId});
}
void DesktopAppsFlyer::InitSDK(const std::string& key, const std::string& callbackObject)
{
    PlatformCallLog::Record("AppsFlyer", "InitSDK", {key, callbackObject});
}
void DesktopAppsFlyer::TrackRichEvent(const std::string& eventName, const std::map<std::string, std::string>& values)
{
    std::string pairs;
    // The map iterates in key order, so b=2 and a=1 are recorded as "{a=1,b=2}" whatever the
    // insertion order; an empty map gives "{}".
    for (const auto& [k, v] : values) pairs += (pairs.empty() ? "" : ",") + k + "=" + v;
    PlatformCallLog::Record("AppsFlyer", "TrackRichEvent", {eventName, "{" + pairs + "}"});
}

}  // namespace TovrelGames::Tracking
