#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/AdConfig.h"
#include "config/DefaultGameConfig.h"

// A group of server addresses of the game configuration (`serverURL`).
struct ServerGroup {
    std::vector<std::string> urls;
};

// This game's configuration record: the common switches plus the ad networks, the red-packet and
// rob switches and timings, the server lists and the prompt thresholds. The document's single
// `openDataTracker` key reaches the common record's field, which is the one the tracker reads.
class PuzzleConfig : public TovrelGames::Config::DefaultGameConfig {
public:
    std::vector<TovrelGames::ad::AdConfig> adConfigs;
    bool updateOn = false;
    std::string updateUrl;
    int32_t maxCanSeeLevel = 120;
    bool enableReenterAd = true;
    int32_t everyLevelADLimit = 5;
    bool enableSplash = true;
    std::string splashAdID = "b5f3c1a2d4e6b7";
    int32_t cpLevelInterval = 2;
    bool isOpenRedEnvelope = false;
    bool isOpenRob = false;
    bool isOpenThroughPassCash = false;
    bool isOpenLog = false;
    int32_t rewardADTipsCount = 5;
    std::vector<ServerGroup> serverURL;
    std::string nativeId = "b5f3c1a2d4e6b8";
    int32_t openCommentPromptLevel = 5;
    int32_t openCommentPromptPercent = 2;
    int32_t successRedPacketInterval = 50;
    int32_t failedRedPacketInterval = 30;
    int32_t MaxCashLimit = 30;
    int32_t RedTipsInterval = 10;

    void ReadJson(const nlohmann::json& obj) override;
};
