/*
 * Stands between the game and the ad adapters: it decides when to preload, counts and tracks show
 * requests, and remembers what to show again. InitAd builds one composite adapter from all configs
 * and starts the preload loops; before that, the show and hide calls only record their state. The
 * first config is also saved in the preferences, where PreProcess finds it on a later start,
 * before InitAd has run. The game config is optional throughout, and without it the extra preloads
 * are off.
 */
#include "ads/AdManager.h"

#include <cmath>
#include <exception>

#include <nlohmann/json.hpp>

#include "ads/ReenterAd.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "tracking/DataTrackingManager.h"

namespace TovrelGames::ad {

namespace {
const char* TrueFalse(bool b)
{
    return b ? "True" : "False";
}
}  // namespace

// Drops the event when there is no tracking manager, so callers need no check of their own.
void AdManager::Track(const std::string& eventName, std::optional<std::map<std::string, std::string>> parameters)
{
    if (auto* tracking = Tracking::DataTrackingManager::Instance()) tracking->trackEvent(eventName, parameters);
}

// The order matters: the game config is set before the preload loops read it, and the adapter
// before the banner and splash calls that need it.
void AdManager::InitAd(const std::vector<AdConfig>& adConfigs, std::shared_ptr<Config::IGameConfig> config)
{
    gameConfig = std::move(config);
    auto composite = std::make_shared<CompositeAdAdapter>();
    composite->init(adConfigs);
    // Only the first entry decides about the splash and gets saved. An empty list gives a default
    // entry and leaves the earlier saved one in place.
    firstAdConfig = adConfigs.empty() ? AdConfig{} : adConfigs.front();
    if (!adConfigs.empty()) SaveConfig(firstAdConfig);
    adAdapterInstance = composite;
    // Catches up on a showBannerAd call made before there was an adapter, which could only set
    // this flag.
    if (needShowBanner) showBannerAd();
    if (firstAdConfig.enableSplash) {
        // The flag is true once showSplash has been called, so a second InitAd does not show the
        // splash again.
        if (!isFirstShowSplash) showSplash();
        if (firstAdConfig.enableReenterAd) ReenterAd::Create();
    }
    preloadInterstitialAd();
    preloadRewardAd();
}

// Preloads at once, then again after each interval: with 30 it loads, waits 30 seconds and loads
// again. The interval is read anew on every round, so a changed config takes effect after the
// current wait. Zero, a negative value or no config ends the loop after a single preload.
engine::Routine AdManager::PreloadLoop(bool reward)
{
    for (;;) {
        if (reward) {
            engine::Log::Info("preload reward video!");
            DoPreloadReward(false);
        } else {
            engine::Log::Info("preload Interstitial video!");
            DoPreloadInterstitial(false);
        }
        const int interval = gameConfig ? gameConfig->getAdLoadInterval() : 0;
        if (interval <= 0) co_return;
        auto pause = engine::Seconds(interval);
        co_await pause;
    }
}

void AdManager::preloadInterstitialAd()
{
    StartRoutine(PreloadLoop(false), "PreloadInterstitial");
}
void AdManager::preloadRewardAd()
{
    StartRoutine(PreloadLoop(true), "PreloadReward");
}

// Does nothing until InitAd has set the adapter. The empty listener means that nothing here reacts
// to the outcome of the load.
void AdManager::DoPreloadInterstitial(bool isIgnoreReady)
{
    if (!adAdapterInstance) return;
    if (isIgnoreReady) engine::Log::Info("doPreloadInterstitial isIgnoreReady");
    adAdapterInstance->preloadInterstitialAd(1080, 1920, true, std::make_shared<AdLoadListener>(), isIgnoreReady);
}

void AdManager::DoPreloadReward(bool isIgnoreReady)
{
    if (!adAdapterInstance) return;
    if (isIgnoreReady) engine::Log::Info("doPreloadReward isIgnoreReady");
    adAdapterInstance->preloadRewardVideoAd(true, std::make_shared<AdLoadListener>(), isIgnoreReady);
}

// Preload on request, for both kinds of ad, and only when the config allows manual loading.
void AdManager::preloadAd(bool ignoreReady)
{
    if (!gameConfig || !gameConfig->shouldOpenADManualLoad()) return;
    DoPreloadInterstitial(ignoreReady);
    DoPreloadReward(ignoreReady);
}

// Makes closing or dismissing an ad ask for the next one of the same kind. The listener is changed
// in place and returned, so whoever else holds it sees the wrapped callbacks too. It must not be
// null.
ShowListenerPtr AdManager::WrapForPreload(ShowListenerPtr listener, bool reward)
{
    auto wrap = [this, reward](TTListenerParams1 inner) {
        // The old callback is captured by value, because the member it came from is about to be
        // overwritten. It runs before the preload. The manager is captured as a plain pointer and
        // must outlive the listener.
        return [this, reward, inner](const std::string& id) {
            if (inner) engine::GuardedCall("ad listener failed", [&] { inner(id); });
            if (reward)
                DoPreloadReward(false);
            else
                DoPreloadInterstitial(false);
        };
    };
    listener->onCloseListener = wrap(listener->onCloseListener);
    listener->onDissmissListener = wrap(listener->onDissmissListener);
    return listener;
}

// Preloads first if configured, then wraps the listener, tracks the request and shows the ad.
void AdManager::ShowInterstitialWithKey(ShowListenerPtr listener, const std::string& position)
{
    const bool before = gameConfig && gameConfig->shouldPreloadAdBeforeShow();
    const bool after = gameConfig && gameConfig->shouldPreloadAdAfterClose();
    if (before) {
        DoPreloadInterstitial(false);
        DoPreloadReward(false);
    }
    // A null listener is replaced before WrapForPreload, which reads its members.
    if (!listener) listener = std::make_shared<AdShowListener>();
    engine::Log::Info(std::string("shouldPreloadAfterClose:") + TrueFalse(after));
    if (after) {
        engine::Log::Info("preload after close!");
        listener = WrapForPreload(listener, false);
    }
    Track("Interstitial_RequestShow");
    if (adAdapterInstance) adAdapterInstance->showInterstitialAd(listener, position);
    // Counts requests, not ads seen: it goes up even without an adapter.
    engine::Preferences::SetInt(kInterstitialCountKey, engine::Preferences::GetInt(kInterstitialCountKey, 0) + 1);
}

// Works like the interstitial version, except that a null listener is replaced only when it has to
// be wrapped; otherwise the adapter receives the null.
void AdManager::ShowRewardBasedVideoWithKey(ShowListenerPtr listener, const std::string& position)
{
    const bool before = gameConfig && gameConfig->shouldPreloadAdBeforeShow();
    const bool after = gameConfig && gameConfig->shouldPreloadAdAfterClose();
    if (before) {
        DoPreloadInterstitial(false);
        DoPreloadReward(false);
    }
    engine::Log::Info(std::string("shouldPreloadAfterClose:") + TrueFalse(after));
    if (after) {
        if (!listener) listener = std::make_shared<AdShowListener>();
        listener = WrapForPreload(listener, true);
    }
    Track("RewardVideo_ReqeustShow");
    if (adAdapterInstance) adAdapterInstance->showRewardVideo(listener, position);
    engine::Preferences::SetInt(kRewardCountKey, engine::Preferences::GetInt(kRewardCountKey, 0) + 1);
}

// Besides answering, counts how many times in a row the answer was the same. After a yes, the
// answers no, no, yes give counts of 1, 2 and 1. Calls with trackingEvent false skip the event and
// the preload but still move the count.
bool AdManager::canShowRewardAd(bool trackingEvent)
{
    if (!adAdapterInstance) return false;
    const bool can = adAdapterInstance->canShowRewardAd();
    rewardShowCount = can == isLastRewardCanShow ? rewardShowCount + 1 : 1;
    isLastRewardCanShow = can;
    if (!trackingEvent) return can;
    // Asks for a load when no ad is ready, so a later check may succeed; the answer of this call
    // stays no.
    if (gameConfig && gameConfig->shouldPreLoadBeforeCheck() && !can) DoPreloadReward(false);
    Track("CanShowReward", std::map<std::string, std::string>{{"canShow", TrueFalse(can)},
                                                              {"numCount", std::to_string(rewardShowCount)}});
    return can;
}

// Keeps its own count of equal answers in a row, apart from the reward one, and sends the event on
// every call that finds an adapter.
bool AdManager::canShowInterstitialAd()
{
    if (!adAdapterInstance) return false;
    const bool can = adAdapterInstance->canShowInterstitialAd();
    interstitialShowCount = can == isLastInterstitialCanShow ? interstitialShowCount + 1 : 1;
    isLastInterstitialCanShow = can;
    Track("CanShowInterstitial", std::map<std::string, std::string>{
                                     {"canShow", TrueFalse(can)}, {"numCount", std::to_string(interstitialShowCount)}});
    if (gameConfig && gameConfig->shouldPreLoadBeforeCheck() && !can) DoPreloadInterstitial(false);
    return can;
}

// The flag is set even without an adapter, so that InitAd can show the banner later.
void AdManager::showBannerAd()
{
    needShowBanner = true;
    if (adAdapterInstance) adAdapterInstance->showBannerAd(0, 0, false, std::make_shared<AdShowListener>());
}

// Clearing the flag also cancels a banner still waiting for InitAd.
void AdManager::hideBanner()
{
    needShowBanner = false;
    if (adAdapterInstance) adAdapterInstance->hideBanner();
}

// Marks the splash as shown before asking the adapter, and does so even when there is none.
void AdManager::showSplash()
{
    isFirstShowSplash = true;
    if (adAdapterInstance) adAdapterInstance->showSplash();
}

// Places a native ad over a game object by turning its centre point and scaled size into a pixel
// rectangle with its origin at the top left.
void AdManager::showNative(engine::GameObject* rect, int bound, int style, const std::string& position,
                           engine::Canvas* canvas)
{
    // Stored before the null check, so showLastNative repeats the latest call whatever it was. The
    // canvas is kept as passed, not the one found below.
    lastNativeRect = rect;
    _bound = bound;
    _style = style;
    _pos = position;
    lastNativeCanvas = canvas;
    isShowingNative = true;
    if (!rect) return;
    if (!canvas && rect->parent()) canvas = rect->parent()->GetComponentInParent<engine::Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Screen point of the pivot, y from the bottom.
    const engine::Vec2 top = engine::Canvas::WorldToScreen({rect->position().x, rect->position().y});
    const float x = top.x;
    // Flips y to count from the bottom; topPx flips it back.
    const float y = static_cast<float>(engine::Screen::height()) - top.y;
    // Only logs: a position off the screen is still sent to the adapter.
    if (std::fabs(x) > engine::Screen::width() || std::fabs(y) > engine::Screen::height())
        engine::Log::Error("原生的播放位置可能有误！请及时修复");
    const int w = static_cast<int>(std::floor(rect->size().x * scale));
    const int h = static_cast<int>(std::floor(rect->size().y * scale));
    // From centre to top edge: on a screen 1920 high, with y at 500 and h at 200, the top is 1920
    // - 500 - 100 = 1320. The halving is integer division, so an h of 201 also takes off 100.
    const int topPx = static_cast<int>(std::floor(engine::Screen::height() - y - h / 2));
    const int leftPx = static_cast<int>(std::floor(x - w / 2));
    engine::Log::Info(">>>>>top" + std::to_string(topPx) + ">>>>>left" + std::to_string(leftPx) + ">>>>>width" +
                      std::to_string(w) + ">>>>>height" + std::to_string(h) + "\n>>>>>screenPos(" + std::to_string(x) +
                      ", " + std::to_string(y) + ")");
    // The bound moves the left and top edges inwards and shortens the size by the same amount, so
    // the right and bottom edges stay put. With left 390, width 300 and bound 10 the ad spans 400
    // to 690.
    if (adAdapterInstance)
        adAdapterInstance->showNative(static_cast<float>(leftPx + bound), static_cast<float>(topPx + bound),
                                      static_cast<float>(w - bound), static_cast<float>(h - bound), position);
}

// Works the rectangle out afresh from where the object is now, so an object that has moved takes
// its ad along.
void AdManager::showLastNative()
{
    showNative(lastNativeRect, _bound, _style, _pos, lastNativeCanvas);
}

// Leaves the remembered arguments alone, so showLastNative can bring the ad back.
void AdManager::hideNative()
{
    isShowingNative = false;
    if (adAdapterInstance) adAdapterInstance->hideNative();
}

// One entry is kept under the key; each save replaces the last.
void AdManager::SaveConfig(const AdConfig& config)
{
    engine::Preferences::SetString(kConfigKey, config.ToJson().dump());
}

std::optional<AdConfig> AdManager::LoadSavedConfig()
{
    const std::string text = engine::Preferences::GetString(kConfigKey, "");
    if (text.empty()) return std::nullopt;
    return ParseSavedConfig(text);
}

// Any standard exception from parsing or reading is logged and gives no value, so damaged text
// counts as no saved config and a half-filled entry never gets out.
std::optional<AdConfig> AdManager::ParseSavedConfig(const std::string& text)
{
    try {
        AdConfig config;
        AdConfig::Read(nlohmann::json::parse(text), config);
        return config;
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("解析本地广告配置出错") + e.what());
        return std::nullopt;
    }
}

// Lets the splash start from the saved config while there is no adapter yet. Once InitAd has run
// this does nothing, so it has to be called earlier to have an effect.
void AdManager::PreProcess()
{
    if (adAdapterInstance) return;
    auto saved = LoadSavedConfig();
    if (!saved) return;
    firstAdConfig = *saved;
    // The action is optional and is tested last. The flag is only read here; showSplash sets it.
    if (firstAdConfig.enableSplash && !isFirstShowSplash && preSplashAction) preSplashAction(firstAdConfig.splashID);
}

}  // namespace TovrelGames::ad
