/*
 * Asks the ad manager for a rewarded video and turns a refusal into a tip. The member overload
 * lends its own failedShowCount to the static one, which does the work on whichever counter it is
 * given.
 */
#include "ui/PuzzleADManager.h"

#include <memory>

#include "ads/AdManager.h"
#include "config/ConfigManager.h"
#include "config/PuzzleConfig.h"
#include "engine/Log.h"
#include "tracking/platform/Reachability.h"
#include "ui/BubbleManager.h"

void PuzzleADManager::ShowRewardVideo(const std::string& position, std::function<void()> callback)
{
    ShowRewardVideo(position, std::move(callback), failedShowCount);
}

void PuzzleADManager::ShowRewardVideo(const std::string& position, std::function<void()> callback, int& failedShows)
{
    auto* ads = TovrelGames::ad::AdManager::Instance();
    if (ads && ads->canShowRewardAd(true)) {
        // Any video that can be shown ends the run of failures, before it is known how it closes.
        failedShows = 0;
        auto listener = std::make_shared<TovrelGames::ad::AdShowListener>();
        listener->onCloseListener = [callback](const std::string&) {
            if (callback) callback();
        };
        ads->ShowRewardBasedVideoWithKey(listener, position);
        return;
    }
    ++failedShows;
    // With a limit of 3, the first two failures give the network or try-later tip, the third and
    // later ones the restart tip.
    const int limit = TovrelGames::Config::ConfigManager<PuzzleConfig>::Instance().GetConfig()->rewardADTipsCount;
    if (failedShows < limit)
        ShowTip(TovrelGames::Tracking::Reachability::IsReachable() ? kTipTryLater : kTipNoNetwork);
    else
        ShowTip(kTipRestart);
}

void PuzzleADManager::ShowTip(const std::string& text)
{
    engine::Log::Info("ShowTips:" + text);
    if (auto* toast = tovrel::BubbleManager::Instance()) toast->ShowTips(text);
}
