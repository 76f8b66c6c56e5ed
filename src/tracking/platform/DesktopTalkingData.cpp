/*
 * Writes each TalkingData call to PlatformCallLog under "TalkingData", with flags and maps first
 * turned into text by the two local helpers.
 */
#include "tracking/platform/DesktopTalkingData.h"

#include "tracking/platform/PlatformCallLog.h"

namespace TovrelGames::Tracking {

namespace {
const char* Bool(bool b)
{
    return b ? "true" : "false";
}
std::string Pairs(const std::map<std::string, std::string>& m)
{
    std::string out = "{";
    // The opening brace is already in the text, so a length above 1 means a pair came before and a
    // comma is due; an empty map yields "{}".
    for (const auto& [k, v] : m) out += (out.size() > 1 ? "," : "") + k + "=" + v;
    return out + "}";
}
}  // namespace

void DesktopTalkingData::SetVerboseLogEnabled(bool enabled)
{
    PlatformCallLog::Record("TalkingData", "SetVerboseLogEnabled", {Bool(enabled)});
}
void DesktopTalkingData::OnStart(const std::string& appKey, const std::string& channelId)
{
    PlatformCallLog::Record("TalkingData", "OnStart", {appKey, channelId});
}
void DesktopTalkingData::SetExceptionReportEnabled(bool enabled)
{
    PlatformCallLog::Record("TalkingData", "SetExceptionReportEnabled", {Bool(enabled)});
}
void DesktopTalkingData::OnEvent(const std::string& eventId)
{
    PlatformCallLog::Record("TalkingData", "OnEvent", {eventId});
}
void DesktopTalkingData::OnEvent(const std::string& eventId, const std::string& label,
                                 const std::map<std::string, std::string>& parameters)
{
    // Both overloads are recorded as "OnEvent"; this one has three arguments even when the label
    // or map is empty, the other just one.
    PlatformCallLog::Record("TalkingData", "OnEvent", {eventId, label, Pairs(parameters)});
}
void DesktopTalkingData::OnStop()
{
    PlatformCallLog::Record("TalkingData", "OnStop");
}

}  // namespace TovrelGames::Tracking
