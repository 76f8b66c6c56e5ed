#pragma once
#include "tracking/platform/IUmeng.h"

namespace TovrelGames::Tracking {

// Desktop stand-in for the Umeng client: logs and records every call.
class DesktopUmeng : public IUmeng {
public:
    void Start(const std::string& appKey, const std::string& channelId) override;
    void Event(const std::string& eventId, const std::map<std::string, std::string>& attributes) override;
    void StartLevel(const std::string& level) override;
    void FinishLevel(const std::string& level) override;
    void FailLevel(const std::string& level) override;
};

}  // namespace TovrelGames::Tracking
