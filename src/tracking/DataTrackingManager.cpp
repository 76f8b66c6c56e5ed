/*
 * Starts the analytics clients and passes events and levels on to the registered trackers. Both
 * kinds of registration end in Register, which stores a tracker pointer next to a lifetime token.
 * trackEvent and trackLevel purge expired entries, then walk a copy of the list and test each
 * token again before the call. Init sets the state that later calls depend on: appConfig for
 * trackingIOManualInit and _appFlyersKey for the AppsFlyer part of trackEvent.
 */
#include "tracking/DataTrackingManager.h"

#include "common/GameUtils.h"
#include "common/TypeName.h"
#include "config/AppConfig.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "tracking/TovrelDataTracker.h"
#include "tracking/platform/TrackingPlatform.h"

namespace TovrelGames::Tracking {

void DataTrackingManager::Init(const BuildTools::Config::AppConfig& config)
{
    // Keeps the address, not a copy: the configuration must outlive this manager, because
    // trackingIOManualInit reads it later.
    appConfig = &config;
    const std::string talkingDataKey = config.GetLocalizedConfig().talkingDataKey;
    const std::string channel = config.GetChannelID();
    const std::string appFlyersKey = config.appFlyersKey;
    auto& talkingData = TrackingPlatform::TalkingData();
    talkingData.SetVerboseLogEnabled(true);
    talkingData.OnStart(talkingDataKey, channel);
    talkingData.SetExceptionReportEnabled(true);
    // Comes after OnStart because trackEvent also reports to TalkingData.
    trackEvent("EnterGame");
    TovrelDataTracker::trackBase("Base_StartGame");
    if (!appFlyersKey.empty()) {
        // A non-empty key is what makes trackEvent report to AppsFlyer as well.
        _appFlyersKey = appFlyersKey;
        auto& appsFlyer = TrackingPlatform::AppsFlyer();
        appsFlyer.SetAppsFlyerKey(appFlyersKey);
        appsFlyer.SetAppID(config.applicationID);
        appsFlyer.InitSDK(appFlyersKey, "AppsFlyerTrackerCallbacks");
    }
    if (!config.RangersAppLogId.empty()) {
        auto& rangers = TrackingPlatform::RangersAppLog();
        rangers.Init(config.RangersAppLogId, "default");
        rangers.SetEnableLog(true);
        rangers.SetEnablePlay(true);
    }
}

bool DataTrackingManager::RegisterTracker(std::shared_ptr<DataTracker> tracker)
{
    if (!tracker) return false;
    // Read before the move: inside the same call, the pointer could already be moved from when
    // Lifetime() is evaluated.
    auto lifetime = tracker->Lifetime();
    return Register(std::move(tracker), std::move(lifetime));
}

bool DataTrackingManager::RegisterTracker(DataTracker* tracker)
{
    if (!tracker) return false;
    // The empty deleter leaves the tracker to its owner, so the reference count says nothing about
    // whether it still exists; the lifetime token does.
    return Register(std::shared_ptr<DataTracker>(tracker, [](DataTracker*) {}), tracker->Lifetime());
}

bool DataTrackingManager::Register(std::shared_ptr<DataTracker> tracker, std::weak_ptr<const void> lifetime)
{
    // Purging first lets a new tracker take the place of a destroyed one of the same class.
    DropDestroyed();
    // Dereferencing gives the dynamic type, so two different subclasses can both register, but not
    // two instances of one class.
    const std::type_index type(typeid(*tracker));
    for (const auto& registered : _dataTrackers) {
        if (registered.type == type) {
            engine::Log::Error("Tracker [" + Utils::TypeName::Full(typeid(*tracker)) + "] has been registered!");
            return false;
        }
    }
    _dataTrackers.push_back({type, std::move(tracker), std::move(lifetime)});
    return true;
}

void DataTrackingManager::DropDestroyed()
{
    std::erase_if(_dataTrackers, [](const Registered& r) { return r.lifetime.expired(); });
}

void DataTrackingManager::trackEvent(const std::string& eventName, const TrackParameters& parameters)
{
    engine::GuardedCall("trackEvent", [&] {
        std::string rendering;
        if (parameters) rendering = Utils::GameUtils::DictionaryToJson(*parameters);
        engine::Log::Info("+++++++++++++++++++++trackEvent:" + eventName + ", jsonParams:" + rendering);
        const std::string label = Utils::GameUtils::GetUserLabel();
        DropDestroyed();
        // A copy: a tracker may register another while it is called.
        const auto trackers = _dataTrackers;
        // Tested again for each entry, since a tracker called earlier in this loop may have
        // destroyed a later one, whose copied pointer would then dangle.
        for (const auto& r : trackers)
            if (!r.lifetime.expired())
                engine::GuardedCall("tracker failed", [&] { r.tracker->trackEvent(eventName, label, parameters); });
        auto& talkingData = TrackingPlatform::TalkingData();
        // Without parameters TalkingData gets the bare name and no label, while AppsFlyer below
        // gets an empty map.
        if (parameters)
            talkingData.OnEvent(eventName, label, *parameters);
        else
            talkingData.OnEvent(eventName);
        if (!_appFlyersKey.empty())
            TrackingPlatform::AppsFlyer().TrackRichEvent(
                eventName, parameters ? *parameters : std::map<std::string, std::string>{});
    });
}

void DataTrackingManager::trackLevel(const std::string& type, const std::string& level)
{
    // Levels go to the registered trackers alone, not to the TalkingData or AppsFlyer clients.
    DropDestroyed();
    const auto trackers = _dataTrackers;
    for (const auto& r : trackers)
        if (!r.lifetime.expired())
            engine::GuardedCall("trackLevel failed", [&] { r.tracker->trackLevel(type, level); });
}

void DataTrackingManager::trackingLogin()
{
    engine::Log::Info("tracking login:" + Utils::GameUtils::GetAccount());
}

void DataTrackingManager::trackingRegister()
{
    engine::Log::Info("tracking Register:" + Utils::GameUtils::GetAccount());
}

void DataTrackingManager::trackingIOManualInit()
{
    // appConfig is null until Init has run, so an earlier call does nothing.
    if (!appConfig || !appConfig->trackingIOManualInit) return;
    engine::Log::Info("TrackingIO manual init!");
    TrackingPlatform::TrackingIO().Init(appConfig->trackingIOKey, appConfig->GetChannelID());
}

void DataTrackingManager::OnApplicationFocus(bool focused)
{
    // Goes straight to trackBase, so the registered trackers do not see focus changes.
    TovrelDataTracker::trackBase(focused ? "Base_Reception" : "Base_Backstage");
}

void DataTrackingManager::OnDestroy()
{
    TrackingPlatform::TalkingData().OnStop();
    engine::Log::Info("onDestroy");
}

}  // namespace TovrelGames::Tracking
