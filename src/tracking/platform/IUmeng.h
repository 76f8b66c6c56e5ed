#pragma once
#include <map>
#include <string>

namespace TovrelGames::Tracking {

// The Umeng analytics client: the calls its tracker makes on it.
class IUmeng {
public:
    virtual ~IUmeng() = default;
    virtual void Start(const std::string& appKey, const std::string& channelId) = 0;
    virtual void Event(const std::string& eventId, const std::map<std::string, std::string>& attributes) = 0;
    virtual void StartLevel(const std::string& level) = 0;
    virtual void FinishLevel(const std::string& level) = 0;
    virtual void FailLevel(const std::string& level) = 0;
};

}  // namespace TovrelGames::Tracking
