#pragma once
#include "tracking/platform/IRangersAppLog.h"

namespace TovrelGames::Tracking {

// Desktop RangersAppLog client: records each call and forwards it to the platform plug-in
// (whose desktop bridge records it too).
class DesktopRangersAppLog : public IRangersAppLog {
public:
    void Init(const std::string& appId, const std::string& channel) override;
    void SetEnableLog(bool enabled) override;
    void SetEnablePlay(bool enabled) override;
};

}  // namespace TovrelGames::Tracking
