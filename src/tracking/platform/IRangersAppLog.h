#pragma once
#include <string>

namespace TovrelGames::Tracking {

// The RangersAppLog analytics client: its start-up calls.
class IRangersAppLog {
public:
    virtual ~IRangersAppLog() = default;
    virtual void Init(const std::string& appId, const std::string& channel) = 0;
    virtual void SetEnableLog(bool enabled) = 0;
    virtual void SetEnablePlay(bool enabled) = 0;
};

}  // namespace TovrelGames::Tracking
