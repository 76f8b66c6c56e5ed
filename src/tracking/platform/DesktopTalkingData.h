#pragma once
#include "tracking/platform/ITalkingData.h"

namespace TovrelGames::Tracking {

// Desktop stand-in for the TalkingData client: logs and records every call.
class DesktopTalkingData : public ITalkingData {
public:
    void SetVerboseLogEnabled(bool enabled) override;
    void OnStart(const std::string& appKey, const std::string& channelId) override;
    void SetExceptionReportEnabled(bool enabled) override;
    void OnEvent(const std::string& eventId) override;
    void OnEvent(const std::string& eventId, const std::string& label,
                 const std::map<std::string, std::string>& parameters) override;
    void OnStop() override;
};

}  // namespace TovrelGames::Tracking
