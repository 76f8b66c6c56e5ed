#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace TovrelGames::ad {

// One ad network of the game configuration's `adConfigs` list: which kinds of ad it serves, its
// ids and the settings handed untouched to its adapter. Serialised under the field names.
class AdConfig {
public:
    std::string adID;
    bool enableInterstitial = false;
    bool enableReward = false;
    bool enableBanner = false;
    bool enableNative = false;
    bool enableSplash = false;
    bool enableReenterAd = true;
    std::string appID;
    std::string rewardID;
    std::string interstitialID;
    std::string bannerID;
    std::string nativeID;
    std::string splashID;
    std::string appKey;
    std::string testDevices;
    std::string extraInfo;
    bool debug = false;
    int32_t loadTimeout = 0;
    bool enableErrorReport = false;
    int32_t reportInterval = 60;
    bool isIgnoreReady = false;
    bool isIgnoreBusy = false;

    // interstitialID / rewardID split at every "," (empty pieces kept).
    std::vector<std::string> getInterstitialIDs() const;
    std::vector<std::string> getRewardIDs() const;
    // A load time limit is set (loadTimeout above 0).
    bool checkLoadTimeout() const { return loadTimeout > 0; }

    // Reads the keys present in `obj`; a value of the wrong type throws.
    static void Read(const nlohmann::json& obj, AdConfig& out);
    // Every field under its own name.
    nlohmann::ordered_json ToJson() const;
};

}  // namespace TovrelGames::ad
