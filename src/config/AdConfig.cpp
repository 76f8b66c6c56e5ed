/*
 * Moves one ad network's settings between JSON and AdConfig's fields, and splits its
 * comma-separated id lists. Read fills an existing object key by key through JsonFields, and
 * ToJson writes the same keys back. A new field therefore has to be added to both under the same
 * name, or it is lost when a configuration is written and read again.
 */
#include "config/AdConfig.h"

#include "config/JsonFields.h"

namespace TovrelGames::ad {

using ::TovrelGames::Config::JsonFields;

namespace {
// Pieces are neither trimmed nor dropped: "a,,b" gives "a", "" and "b".
std::vector<std::string> SplitAtCommas(const std::string& s)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        parts.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}
}  // namespace

// With no id configured the result is one empty string, not an empty list, so callers cannot use
// the list's size to tell whether an id exists.
std::vector<std::string> AdConfig::getInterstitialIDs() const
{
    return SplitAtCommas(interstitialID);
}
std::vector<std::string> AdConfig::getRewardIDs() const
{
    return SplitAtCommas(rewardID);
}

// An absent key leaves its field as it was, so on a new AdConfig enableReenterAd stays true and
// reportInterval stays 60. When a wrongly typed value throws, the fields read before it keep their
// new values.
void AdConfig::Read(const nlohmann::json& o, AdConfig& c)
{
    JsonFields::Read(o, "adID", c.adID);
    JsonFields::Read(o, "enableInterstitial", c.enableInterstitial);
    JsonFields::Read(o, "enableReward", c.enableReward);
    JsonFields::Read(o, "enableBanner", c.enableBanner);
    JsonFields::Read(o, "enableNative", c.enableNative);
    JsonFields::Read(o, "enableSplash", c.enableSplash);
    JsonFields::Read(o, "enableReenterAd", c.enableReenterAd);
    JsonFields::Read(o, "appID", c.appID);
    JsonFields::Read(o, "rewardID", c.rewardID);
    JsonFields::Read(o, "interstitialID", c.interstitialID);
    JsonFields::Read(o, "bannerID", c.bannerID);
    JsonFields::Read(o, "nativeID", c.nativeID);
    JsonFields::Read(o, "splashID", c.splashID);
    JsonFields::Read(o, "appKey", c.appKey);
    JsonFields::Read(o, "testDevices", c.testDevices);
    JsonFields::Read(o, "extraInfo", c.extraInfo);
    JsonFields::Read(o, "debug", c.debug);
    JsonFields::Read(o, "loadTimeout", c.loadTimeout);
    JsonFields::Read(o, "enableErrorReport", c.enableErrorReport);
    JsonFields::Read(o, "reportInterval", c.reportInterval);
    JsonFields::Read(o, "isIgnoreReady", c.isIgnoreReady);
    JsonFields::Read(o, "isIgnoreBusy", c.isIgnoreBusy);
}

// The ordered JSON type keeps the keys in the order listed here, where plain nlohmann::json would
// sort them by name.
nlohmann::ordered_json AdConfig::ToJson() const
{
    return {{"adID", adID},
            {"enableInterstitial", enableInterstitial},
            {"enableReward", enableReward},
            {"enableBanner", enableBanner},
            {"enableNative", enableNative},
            {"enableSplash", enableSplash},
            {"enableReenterAd", enableReenterAd},
            {"appID", appID},
            {"rewardID", rewardID},
            {"interstitialID", interstitialID},
            {"bannerID", bannerID},
            {"nativeID", nativeID},
            {"splashID", splashID},
            {"appKey", appKey},
            {"testDevices", testDevices},
            {"extraInfo", extraInfo},
            {"debug", debug},
            {"loadTimeout", loadTimeout},
            {"enableErrorReport", enableErrorReport},
            {"reportInterval", reportInterval},
            {"isIgnoreReady", isIgnoreReady},
            {"isIgnoreBusy", isIgnoreBusy}};
}

}  // namespace TovrelGames::ad
