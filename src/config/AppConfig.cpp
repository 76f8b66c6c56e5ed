#include "config/AppConfig.h"

#include <cctype>
#include <memory>

#include "config/JsonFields.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"

namespace TovrelGames::BuildTools::Config {

using ::TovrelGames::Config::JsonFields;

namespace {

std::unique_ptr<AppConfig>& Shared()
{
    static std::unique_ptr<AppConfig> config;
    return config;
}

void ReadAll(const nlohmann::json& j, AppConfig& c)
{
    JsonFields::Read(j, "applicationID", c.applicationID);
    JsonFields::Read(j, "fakeApplicationID", c.fakeApplicationID);
    JsonFields::Read(j, "applicationName", c.applicationName);
    JsonFields::Read(j, "version", c.version);
    JsonFields::Read(j, "buildNumber", c.buildNumber);
    JsonFields::Read(j, "ads", c.ads);
    JsonFields::Read(j, "subAds", c.subAds);
    JsonFields::Read(j, "libs", c.libs);
    JsonFields::Read(j, "target", c.target);
    JsonFields::Read(j, "showAdWhenAvailable", c.showAdWhenAvailable);
    JsonFields::Read(j, "adjustKey", c.adjustKey);
    JsonFields::Read(j, "channelID", c.channelID);
    JsonFields::ReadArray(j, "localizedConfigs", c.localizedConfigs, LocalizedConfig::Read);
    JsonFields::Read(j, "admobAppID", c.admobAppID);
    JsonFields::Read(j, "facebookID", c.facebookID);
    JsonFields::Read(j, "appFlyersKey", c.appFlyersKey);
    JsonFields::Read(j, "trackingIOKey", c.trackingIOKey);
    JsonFields::Read(j, "appleAppID", c.appleAppID);
    JsonFields::Read(j, "RangersAppLogId", c.RangersAppLogId);
    JsonFields::Read(j, "logo", c.logo);
    JsonFields::Read(j, "umengKey", c.umengKey);
    JsonFields::Read(j, "libraries", c.libraries);
    JsonFields::Read(j, "needRemoveLib", c.needRemoveLib);
    JsonFields::Read(j, "predefinedSymbols", c.predefinedSymbols);
    JsonFields::Read(j, "iosFrameworks", c.iosFrameworks);
    JsonFields::Read(j, "trackingIOManualInit", c.trackingIOManualInit);
    JsonFields::Read(j, "wxAppId", c.wxAppId);
    JsonFields::ReadArray(j, "iosInfoPlist", c.iosInfoPlist, KeyValuePair::Read);
    JsonFields::Read(j, "isRequestPermission", c.isRequestPermission);
    JsonFields::Read(j, "isGooglePlay", c.isGooglePlay);
    JsonFields::Read(j, "trackingIOEvent", c.trackingIOEvent);
    JsonFields::Read(j, "eventReportServer", c.eventReportServer);
    JsonFields::Read(j, "errorReportServer", c.errorReportServer);
}

}  // namespace

bool AppConfig::Parse(const std::string& text, AppConfig& out, std::string& error)
{
    try {
        auto j = nlohmann::json::parse(text);
        if (!j.is_object()) {
            error = "the document is not a JSON object";
            return false;
        }
        AppConfig parsed;
        ReadAll(j, parsed);
        out = std::move(parsed);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

AppConfig& AppConfig::Instance()
{
    auto& shared = Shared();
    if (!shared) {
        shared = std::make_unique<AppConfig>();
        auto text = engine::Resources::LoadText("Configs/AppConfig");
        std::string error;
        if (!text)
            engine::Log::Error("AppConfig: the build configuration \"Configs/AppConfig\" is missing; using defaults");
        else if (!Parse(*text, *shared, error))
            engine::Log::Error("AppConfig: the build configuration does not parse (" + error + "); using defaults");
        shared->Init();
    }
    return *shared;
}

void AppConfig::Reload()
{
    Shared().reset();
}

void AppConfig::Init()
{
    trackingIOEventDict.clear();
    if (trackingIOEvent.size() % 2 != 0) {
        engine::Log::Error("热云事件配置长度必须是偶数!");
        return;
    }
    for (size_t i = 0; i + 1 < trackingIOEvent.size(); i += 2)
        trackingIOEventDict[trackingIOEvent[i]] = trackingIOEvent[i + 1];
    engine::Log::Info("channelID is " + GetChannelID());
}

std::string AppConfig::lang()
{
    const std::string system = engine::Application::systemLanguage();
    if (system == "Chinese" || system == "ChineseSimplified" || system == "ChineseTraditional") return "cn";
    return "en";
}

const LocalizedConfig& AppConfig::GetLocalizedConfig() const
{
    return GetLocalizedConfig(lang());
}

const LocalizedConfig& AppConfig::GetLocalizedConfig(const std::string& langName) const
{
    static const LocalizedConfig none;
    for (const auto& section : localizedConfigs)
        if (section.lang == langName) return section;
    return localizedConfigs.empty() ? none : localizedConfigs.front();
}

std::string AppConfig::GetChannelID() const
{
    std::string channel = engine::Preferences::GetString(CHANNEL_ID_KEY, channelID);
    engine::Preferences::SetString(CHANNEL_ID_KEY, channel);
    return channel;
}

std::optional<std::string> AppConfig::GetTrackingIOEvent(const std::string& eventName) const
{
    auto it = trackingIOEventDict.find(eventName);
    if (it == trackingIOEventDict.end()) return std::nullopt;
    return it->second;
}

std::string AppConfig::GetFakeOrRealApplicationID() const
{
    return fakeApplicationID.empty() ? engine::Application::identifier : fakeApplicationID;
}

std::string AppConfig::Capitialize(const std::string& s)
{
    if (s.empty()) return "";
    std::string out = s;
    out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

}  // namespace TovrelGames::BuildTools::Config
