/*
 * Records each Umeng call in PlatformCallLog under "Umeng", with event attributes flattened into
 * one string. The level calls are plain records: no state ties a finish or a fail to an earlier
 * start.
 */
#include "tracking/platform/DesktopUmeng.h"

#include "tracking/platform/PlatformCallLog.h"

namespace TovrelGames::Tracking {

void DesktopUmeng::Start(const std::string& appKey, const std::string& channelId)
{
    PlatformCallLog::Record("Umeng", "Start", {appKey, channelId});
}
void DesktopUmeng::Event(const std::string& eventId, const std::map<std::string, std::string>& attributes)
{
    std::string pairs;
    // The comma goes before each pair but the first, giving "a=1,b=2" in key order.
    for (const auto& [k, v] : attributes) pairs += (pairs.empty() ? "" : ",") + k + "=" + v;
    PlatformCallLog::Record("Umeng", "Event", {eventId, "{" + pairs + "}"});
}
void DesktopUmeng::StartLevel(const std::string& level)
{
    PlatformCallLog::Record("Umeng", "StartLevel", {level});
}
void DesktopUmeng::FinishLevel(const std::string& level)
{
    PlatformCallLog::Record("Umeng", "FinishLevel", {level});
}
void DesktopUmeng::FailLevel(const std::string& level)
{
    PlatformCallLog::Record("Umeng", "FailLevel", {level});
}

}  // namespace TovrelGames::Tracking
