#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/LocalizedConfig.h"

namespace TovrelGames::BuildTools::Config {

// The build configuration packed with the application ("Configs/AppConfig"): identities and
// service keys of this build, one section per language, and fields only the build tooling reads.
// Loaded once, on first use; it never changes during a run.
class AppConfig {
public:
    static constexpr const char* CHANNEL_ID_KEY = "__CHANNEL_ID__";

    std::string applicationID;
    std::string fakeApplicationID;
    std::string applicationName;
    std::string version;
    std::string buildNumber;
    std::vector<std::string> ads;
    std::vector<std::string> subAds;
    std::vector<std::string> libs;
    std::string target;
    bool showAdWhenAvailable = false;
    std::string adjustKey;
    std::string channelID = "default";
    std::vector<LocalizedConfig> localizedConfigs;
    std::string admobAppID;
    std::string facebookID;
    std::string appFlyersKey;
    std::string trackingIOKey;
    std::string appleAppID;
    std::string RangersAppLogId;
    std::string logo;
    std::string umengKey;
    std::vector<std::string> libraries;
    std::vector<std::string> needRemoveLib;
    std::string predefinedSymbols;
    std::string iosFrameworks;
    bool trackingIOManualInit = false;
    std::string wxAppId;
    std::vector<KeyValuePair> iosInfoPlist;
    bool isRequestPermission = true;
    bool isGooglePlay = false;
    std::vector<std::string> trackingIOEvent;
    // Our own settings: base addresses of the event-report and error-report servers.
    std::string eventReportServer = "http://127.0.0.1:8787";
    std::string errorReportServer = "http://127.0.0.1:8787";

    // Built by Init from trackingIOEvent, not read from the document.
    std::map<std::string, std::string> trackingIOEventDict;

    // The shared configuration, loaded from "Configs/AppConfig" and initialised on first use. A
    // missing or malformed resource is logged as an error and leaves a configuration of defaults.
    static AppConfig& Instance();
    // Drops the shared configuration so that the next Instance() loads it again (tests).
    static void Reload();

    // Parses a document; false (with `error`) when it is not a JSON object of this form.
    static bool Parse(const std::string& text, AppConfig& out, std::string& error);

    // Builds the tracking pairs and records the channel id (run once after parsing).
    void Init();

    // "cn" when the system language is Chinese (simplified or traditional), else "en".
    static std::string lang();
    // The section for the system language.
    const LocalizedConfig& GetLocalizedConfig() const;
    // The first section whose lang is `langName`, else the first section (an empty one when none).
    const LocalizedConfig& GetLocalizedConfig(const std::string& langName) const;
    // The channel id of this install: the stored one, else channelID; stored back either way.
    std::string GetChannelID() const;
    // The value paired with `eventName` in trackingIOEvent, if any.
    std::optional<std::string> GetTrackingIOEvent(const std::string& eventName) const;
    // fakeApplicationID when set, else the package identifier.
    std::string GetFakeOrRealApplicationID() const;
    // "" for an empty string, else `s` with its first character upper-cased.
    static std::string Capitialize(const std::string& s);
};

}  // namespace TovrelGames::BuildTools::Config
