/*
 * Records the start of TrackingIO, with its key and channel, in PlatformCallLog and does nothing
 * more.
 */
#include "tracking/platform/DesktopTrackingIO.h"

#include "tracking/platform/PlatformCallLog.h"

namespace TovrelGames::Tracking {

void DesktopTrackingIO::Init(const std::string& appKey, const std::string& channelId)
{
    PlatformCallLog::Record("TrackingIO", "Init", {appKey, channelId});
}

}  // namespace TovrelGames::Tracking
