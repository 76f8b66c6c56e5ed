#pragma once
#include <memory>

#include "tracking/platform/IAppsFlyer.h"
#include "tracking/platform/IRangersAppLog.h"
#include "tracking/platform/ITalkingData.h"
#include "tracking/platform/ITrackingIO.h"
#include "tracking/platform/IUmeng.h"

namespace TovrelGames::Tracking {

// The analytics clients in use: the desktop ones unless a platform (or a test) installs others.
// Main thread.
class TrackingPlatform {
public:
    static ITalkingData& TalkingData();
    static IAppsFlyer& AppsFlyer();
    static IUmeng& Umeng();
    static ITrackingIO& TrackingIO();
    static IRangersAppLog& RangersAppLog();

    static void SetTalkingData(std::shared_ptr<ITalkingData> client);
    static void SetAppsFlyer(std::shared_ptr<IAppsFlyer> client);
    // Puts the desktop clients back.
    static void UseDesktopClients();
};

}  // namespace TovrelGames::Tracking
