/*
 * Simulates an ad network with no real ads, steered by the settings and scripted results in
 * DebugAdBehaviour. A preload goes through Load to the FinishLoad coroutine, which raises the
 * loaded flag of its kind after a delay. A show goes through Show, which lowers that flag and
 * reports the outcome to the listener. Banner, native and splash calls just write to the log.
 */
#include "ads/DebugAdAdapter.h"

#include "ads/DebugAdBehaviour.h"
#include "common/MainThreadDispatcher.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "tracking/TovrelDataTracker.h"

namespace TovrelGames::ad {

namespace {

using Dispatcher = TovrelGames::Thread::MainThreadDispatcher;

// Takes its arguments by value because it resumes after the caller has returned, when references
// could dangle. The weak pointer lets the adapter be destroyed during the delay; the load then
// ends without a callback.
engine::Routine FinishLoad(std::weak_ptr<DebugAdAdapter> weak, bool reward, float delay, LoadListenerPtr listener,
                           std::string id)
{
    auto pause = engine::Seconds(delay);
    co_await pause;
    auto self = weak.lock();
    if (!self) co_return;
    // With fillRate 0.25, a draw of 0.2 fills and a draw of 0.3 does not. fillRate is read after
    // the wait, loadDelay before it.
    const bool filled = engine::Random::Value() <= DebugAdBehaviour::fillRate;
    engine::Log::Info(std::string("debug ") + (reward ? "reward" : "interstitial") +
                      (filled ? " ad loaded" : " ad did not fill"));
    // Raised before onSuccess, so a listener that checks availability at once already gets yes.
    if (filled) (reward ? self->rewardLoaded : self->interstitialLoaded) = true;
    if (!listener) co_return;
    if (filled)
        listener->onSuccess(id);
    else
        listener->onError(id, "no fill");
}

}  // namespace

void DebugAdAdapter::init(const std::string&, const std::string&, const AdConfig& config)
{
    engine::Log::Info("init debug ad!");
    config_ = config;
}

void DebugAdAdapter::Load(bool reward, LoadListenerPtr listener)
{
    // With every ad counted as ready there is nothing to load, and the listener hears neither
    // success nor error.
    if (DebugAdBehaviour::alwaysReady) return;
    Dispatcher::Enqueue(FinishLoad(weak_from_this(), reward, DebugAdBehaviour::loadDelay, std::move(listener),
                                   reward ? config_.rewardID : config_.interstitialID));
}

void DebugAdAdapter::preloadRewardVideoAd(bool, LoadListenerPtr listener, bool)
{
    engine::Log::Info("preload debug reward ad!");
    Load(true, std::move(listener));
}

void DebugAdAdapter::preloadInterstitialAd(int, int, bool, LoadListenerPtr listener, bool)
{
    engine::Log::Info("preload debug interstitial ad!");
    Load(false, std::move(listener));
}

void DebugAdAdapter::hideBanner()
{
    engine::Log::Info("hide debug banner!");
}
void DebugAdAdapter::showBannerAd(int, int, bool, ShowListenerPtr)
{
    engine::Log::Info("show debug banner!");
}

// The loaded flag drops before any callback, so a listener that checks availability from onClose
// sees this ad as used up, unless alwaysReady is set.
void DebugAdAdapter::Show(bool reward, ShowListenerPtr listener)
{
    (reward ? rewardLoaded : interstitialLoaded) = false;
    const std::string id = reward ? config_.rewardID : config_.interstitialID;
    // Taken before the null test, so a show without a listener still uses up one scripted result.
    const auto result = DebugAdBehaviour::TakeNextShow();
    if (!listener) return;
    // There is nothing to watch: the ad ends at once, closed with the entry's ad-unit id. A
    // scripted failure (tests) reports the error instead.
    if (result == DebugAdBehaviour::ShowResult::Failed) {
        engine::Log::Info("debug ad failed to show: " + id);
        listener->onError(id, "debug ad failed to show");
        return;
    }
    if (result == DebugAdBehaviour::ShowResult::Held) {
        // The lambda holds its own copies of the listener and id, which keeps both alive after
        // Show returns, until the held shows are run or cleared.
        DebugAdBehaviour::heldShows.push_back([listener, id] { listener->onClose(id); });
        return;
    }
    listener->onClose(id);
}

void DebugAdAdapter::showInterstitialAd(ShowListenerPtr listener, const std::string&)
{
    engine::Log::Info("show debug interstitial ad!");
    Tracking::TovrelDataTracker::trackDirect("DebugInterstitial");
    Show(false, std::move(listener));
}

void DebugAdAdapter::showRewardVideo(ShowListenerPtr listener, const std::string&)
{
    engine::Log::Info("show debug reward ad!");
    Tracking::TovrelDataTracker::trackDirect("DebugReward");
    Show(true, std::move(listener));
}

bool DebugAdAdapter::canShowRewardAd()
{
    engine::Log::Info("canShowRewardAd debug!");
    return DebugAdBehaviour::alwaysReady || rewardLoaded;
}

bool DebugAdAdapter::canShowInterstitialAd()
{
    engine::Log::Info("canShowInterstitialAd debug!");
    return DebugAdBehaviour::alwaysReady || interstitialLoaded;
}

void DebugAdAdapter::showNative(float, float, float, float, const std::string&)
{
    engine::Log::Info("show debug native");
}
void DebugAdAdapter::hideNative()
{
    engine::Log::Info("hide debug native");
}
void DebugAdAdapter::showSplash()
{
    engine::Log::Info("show debug splash");
}

}  // namespace TovrelGames::ad
