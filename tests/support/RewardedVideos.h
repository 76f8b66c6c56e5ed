#pragma once
#include <memory>

#include "ads/AdManager.h"
#include "config/AdConfig.h"
#include "config/PuzzleConfig.h"

namespace testsupport {

// Sets the ad facade up with the debug network alone, rewarded videos on: every video asked for
// is ready, plays and closes as watched.
inline void ReadyVideos()
{
    TovrelGames::ad::AdConfig debug;
    debug.adID = "debug";
    debug.enableReward = true;
    debug.rewardID = "r";
    TovrelGames::ad::AdManager::Instance()->InitAd({debug}, std::make_shared<PuzzleConfig>());
}

}  // namespace testsupport
