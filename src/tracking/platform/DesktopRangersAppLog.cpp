/*
 * Records each call under "RangersAppLog" and then makes the same call on RangersAppLogPlugin, so
 * the entry exists before the plug-in runs.
 */
#include "tracking/platform/DesktopRangersAppLog.h"

#include "common/RangersAppLogPlugin.h"
#include "tracking/platform/PlatformCallLog.h"

namespace TovrelGames::Tracking {

void DesktopRangersAppLog::Init(const std::string& appId, const std::string& channel)
{
    PlatformCallLog::Record("RangersAppLog", "Init", {appId, channel});
    RangersAppLogPlugin::Init(appId, channel);
}
void DesktopRangersAppLog::SetEnableLog(bool enabled)
{
    // The log keeps arguments as strings, so the flag is spelled out there, while the plug-in gets
    // the bool.
    PlatformCallLog::Record("RangersAppLog", "SetEnableLog", {enabled ? "true" : "false"});
    RangersAppLogPlugin::setEnableLog(enabled);
}
void DesktopRangersAppLog::SetEnablePlay(bool enabled)
{
    PlatformCallLog::Record("RangersAppLog", "SetEnablePlay", {enabled ? "true" : "false"});
    RangersAppLogPlugin::setEnablePlay(enabled);
}

}  // namespace TovrelGames::Tracking
