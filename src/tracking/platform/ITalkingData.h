#pragma once
#include <map>
#include <string>

namespace TovrelGames::Tracking {

// The TalkingData analytics client: the calls the game makes on it.
class ITalkingData {
public:
    virtual ~ITalkingData() = default;
    virtual void SetVerboseLogEnabled(bool enabled) = 0;
    virtual void OnStart(const std::string& appKey, const std::string& channelId) = 0;
    virtual void SetExceptionReportEnabled(bool enabled) = 0;
    // An event without parameters.
    virtual void OnEvent(const std::string& eventId) = 0;
    // An event with a label and parameters.
    virtual void OnEvent(const std::string& eventId, const std::string& label,
                         const std::map<std::string, std::string>& parameters) = 0;
    virtual void OnStop() = 0;
};

}  // namespace TovrelGames::Tracking
