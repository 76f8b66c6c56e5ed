/*
 * Builds JSON records of events and posts them through EventReport. Startup fills two device maps
 * and registers the tracker with the manager. Events then arrive through the fan-out as
 * trackDirect or straight through trackBase, each behind its own remote switch, and meet in Send.
 * Send drops them until AwakeValidly has set IsRegister. Update sends the full device record once
 * the remote configuration allows it.
 */
#include "tracking/TovrelDataTracker.h"

#include <sys/utsname.h>

#include <nlohmann/json.hpp>

#include "common/DeviceUtils.h"
#include "common/GameUtils.h"
#include "config/GameConfigHelper.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "tracking/DataTrackingManager.h"
#include "tracking/EventReport.h"
#include "tracking/platform/Reachability.h"

namespace TovrelGames::Tracking {

namespace {
std::pair<std::string, std::string> DeviceModelAndSystem()
{
    utsname u{};
    // The fallback when the system call fails, so that both fields still have a value.
    if (uname(&u) != 0) return {"desktop", "unknown"};
    return {std::string(u.machine), std::string(u.sysname) + " " + u.release};
}
}  // namespace

void TovrelDataTracker::Startup()
{
    const auto [model, system] = DeviceModelAndSystem();
    const std::string idfa = Utils::DeviceUtils::getDeviceIdfa();
    const std::string now = std::to_string(Utils::GameUtils::CurrentTimeMillis());
    const std::string identifier = engine::Application::identifier;
    // The full record goes out with the TovrelDataTracker_Init event; other events carry the
    // three-field userInfo below.
    allUserInfo = {{"device", "android"},
                   {"deviceModel", model},
                   {"operatingSystem", system},
                   {"version", engine::Application::version},
                   {"idfa", idfa},
                   {"internet", Reachability::Name()},
                   {"currentTimeMillis", now},
                   {"identifier", identifier},
                   {"udid", Utils::GameUtils::GetUDID()}};
    userInfo = {{"idfa", idfa}, {"currentTimeMillis", now}, {"identifier", identifier}};
    // Without a tracker instance nothing is registered, yet the maps are filled and trackBase can
    // use them.
    if (TovrelDataTracker* tracker = Instance())
        DataTrackingManager::Instance()->RegisterTracker(static_cast<DataTracker*>(tracker));
}

void TovrelDataTracker::ResetState()
{
    IsRegister = false;
    IsTrackInit = false;
    userInfo.clear();
    allUserInfo.clear();
}

void TovrelDataTracker::AwakeValidly()
{
    IsRegister = true;
}

void TovrelDataTracker::Update()
{
    // Update polls because the remote configuration may arrive late. The flag is set before
    // sending, so the record is tried once until ResetState.
    if (IsTrackInit) return;
    auto remote = Config::GameConfigHelper::Holder();
    if (!remote || !remote->shouldOpenDataTracker()) return;
    IsTrackInit = true;
    Send("TovrelDataTracker_Init", allUserInfo, std::nullopt);
}

void TovrelDataTracker::init(const std::string&) {}

void TovrelDataTracker::trackEvent(const std::string& eventName, const std::string&, const TrackParameters& parameters)
{
    trackDirect(eventName, parameters);
}

void TovrelDataTracker::trackLevel(const std::string&, const std::string&) {}

void TovrelDataTracker::trackDirect(const std::string& eventName, const TrackParameters& parameters)
{
    auto remote = Config::GameConfigHelper::Holder();
    // With the configuration absent or the switch off, the event is dropped and not kept for
    // later.
    if (remote && remote->shouldOpenDataTracker()) Send(eventName, userInfo, parameters);
}

void TovrelDataTracker::trackBase(const std::string& eventName, const TrackParameters& parameters)
{
    auto remote = Config::GameConfigHelper::Holder();
    // A separate switch from trackDirect's, so base events can flow while the others are off, or
    // the reverse.
    if (remote && remote->shouldOpenDataTrackerBase()) Send(eventName, userInfo, parameters);
}

std::string TovrelDataTracker::BuildRecord(const std::string& eventName, const std::map<std::string, std::string>& info,
                                           const TrackParameters& parameters)
{
    // The ordered type keeps the keys in the order written here; a plain json object would sort
    // them.
    nlohmann::ordered_json record;
    record["eventName"] = eventName;
    record["userInfo"] = info;
    // Missing parameters become an empty object, so the key is present either way:
    // {"eventName":"A","userInfo":{"idfa":"1"},"parameters":{}}.
    record["parameters"] = parameters ? nlohmann::json(*parameters) : nlohmann::json::object();
    return record.dump();
}

void TovrelDataTracker::Send(const std::string& eventName, std::map<std::string, std::string>& info,
                             const TrackParameters& parameters)
{
    if (!IsRegister) return;
    engine::Log::Info("####Tovrel DataTracker: eventId:" + eventName);
    // Overwrites the time stored by Startup, in the caller's own map, so the record carries the
    // time of sending.
    info["currentTimeMillis"] = std::to_string(Utils::GameUtils::CurrentTimeMillis());
    const std::string json = BuildRecord(eventName, info, parameters);
    EventReport::GetInstance().SendEvent(json);
    engine::Log::Info("Tovrel DataTracker: eventId:" + eventName + ", params:" + json);
}

}  // namespace TovrelGames::Tracking
