/*
 * Forwards events to the Firebase plug-in, with the parameters as one JSON string; the label
 * argument is ignored, as init sets it as a user property.
 */
#include "tracking/FirebaseDataTracker.h"

#include "common/FirebasePlugin.h"
#include "common/GameUtils.h"

namespace TovrelGames::Tracking {

void FirebaseDataTracker::init(const std::string&)
{
    FirebasePlugin::init();
    const std::string label = Utils::GameUtils::GetUserLabel();
    if (!label.empty()) FirebasePlugin::setUserProperty(label, "UserABTag");
}

void FirebaseDataTracker::trackEvent(const std::string& eventName, const std::string&,
                                     const TrackParameters& parameters)
{
    // Missing parameters are passed as no value, not as an empty JSON object.
    FirebasePlugin::logEvent(
        eventName,
        parameters ? std::optional<std::string>(Utils::GameUtils::DictionaryToJson(*parameters)) : std::nullopt);
}

void FirebaseDataTracker::trackLevel(const std::string&, const std::string&) {}

}  // namespace TovrelGames::Tracking
