/*
 * Passes events and level changes to the Umeng client that TrackingPlatform holds at the moment of
 * each call; constructing the tracker starts that client.
 */
#include "tracking/UmengDataTracker.h"

#include "tracking/platform/TrackingPlatform.h"

namespace TovrelGames::Tracking {

UmengDataTracker::UmengDataTracker(const std::string& appKey)
{
    TrackingPlatform::Umeng().Start(appKey, "default");
}

// Nothing is left to do here, since the constructor has already called Start.
void UmengDataTracker::init(const std::string&) {}

void UmengDataTracker::trackEvent(const std::string& eventName, const std::string&, const TrackParameters& parameters)
{
    // The label is dropped; missing parameters become an empty map.
    TrackingPlatform::Umeng().Event(eventName, parameters ? *parameters : std::map<std::string, std::string>{});
}

void UmengDataTracker::trackLevel(const std::string& type, const std::string& level)
{
    auto& umeng = TrackingPlatform::Umeng();
    if (type == "BattleStart")
        umeng.StartLevel(level);
    else if (type == "BattleFinish")
        umeng.FinishLevel(level);
    else if (type == "BattleFail")
        umeng.FailLevel(level);
}

}  // namespace TovrelGames::Tracking
