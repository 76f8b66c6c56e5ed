#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/CompositeAdAdapter.h"
#include "common/SingletonComponent.h"
#include "config/AdConfig.h"
#include "config/IGameConfig.h"
#include "engine/Routine.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace TovrelGames::ad {

// The one facade through which the game shows ads: availability checks, rewarded videos and
// interstitials by placement key, the banner, native ads and the splash. It owns the composite
// adapter, keeps ads preloaded on a timer, applies the preload switches of the configuration,
// counts show requests in the preferences and reports requests and checks to analytics.
class AdManager : public Singleton::SingletonComponent<AdManager> {
public:
    static constexpr const char* kConfigKey = "ADManagerConfig";
    static constexpr const char* kInterstitialCountKey = "InterstitialShowCount";
    static constexpr const char* kRewardCountKey = "RewardShowCount";

    std::shared_ptr<IAdAdapter> adAdapterInstance;
    std::shared_ptr<Config::IGameConfig> gameConfig;
    bool needShowBanner = false;
    bool isLastRewardCanShow = false;
    int rewardShowCount = 0;
    bool isLastInterstitialCanShow = false;
    int interstitialShowCount = 0;
    bool isFirstShowSplash = false;
    AdConfig firstAdConfig;
    std::function<void(const std::string&)> preSplashAction;
    bool isShowingNative = false;
    engine::GameObject* lastNativeRect = nullptr;
    int _bound = 0;
    int _style = 0;
    std::string _pos;
    engine::Canvas* lastNativeCanvas = nullptr;

    // Builds the composite adapter over the list and starts the splash and the preload loops.
    void InitAd(const std::vector<AdConfig>& adConfigs, std::shared_ptr<Config::IGameConfig> config);
    void ShowInterstitialWithKey(ShowListenerPtr listener, const std::string& position);
    void ShowRewardBasedVideoWithKey(ShowListenerPtr listener, const std::string& position);
    // Rewarded availability; with `trackingEvent` it also reports the check (and preloads on "no"
    // when switched on).
    bool canShowRewardAd(bool trackingEvent);
    bool isRewardReady() { return canShowRewardAd(false); }
    // Interstitial availability, always reported.
    bool canShowInterstitialAd();
    void showBannerAd();
    void hideBanner();
    void showSplash();
    // A native ad over a UI rectangle; `canvas` null: the nearest canvas above `rect`.
    void showNative(engine::GameObject* rect, int bound, int style, const std::string& position,
                    engine::Canvas* canvas);
    void showLastNative();
    void hideNative();
    // Starts the timed preload loop of one kind.
    void preloadInterstitialAd();
    void preloadRewardAd();
    // One explicit preload of both kinds, honoured only with shouldOpenADManualLoad.
    void preloadAd(bool ignoreReady);
    void preloadADIngoreReady() { preloadAd(true); }
    // The saved first entry ("ADManagerConfig") and the pre-splash hook.
    void SaveConfig(const AdConfig& config);
    std::optional<AdConfig> LoadSavedConfig();
    // The stored text read back; nothing (after logging why) when it is not a readable configuration.
    static std::optional<AdConfig> ParseSavedConfig(const std::string& text);
    void SetPreSplashAction(std::function<void(const std::string&)> action) { preSplashAction = std::move(action); }
    // Before InitAd: loads the saved entry and runs the pre-splash hook when it asks for a splash.
    void PreProcess();

private:
    void DoPreloadInterstitial(bool isIgnoreReady);
    void DoPreloadReward(bool isIgnoreReady);
    // Wraps close and dismiss so that they preload one more ad of the kind after the caller's callback.
    ShowListenerPtr WrapForPreload(ShowListenerPtr listener, bool reward);
    void Track(const std::string& eventName,
               std::optional<std::map<std::string, std::string>> parameters = std::nullopt);
    engine::Routine PreloadLoop(bool reward);
};

}  // namespace TovrelGames::ad
