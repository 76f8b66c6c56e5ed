#pragma once
#include <memory>

#include "ads/IAdAdapter.h"

namespace TovrelGames::ad {

// The desktop ad network of ours: it "loads" after a short delay and "shows" an ad by closing it
// at once with the entry's ad-unit id, and reports each show to the maker's tracker.
// DebugAdBehaviour scripts it.
class DebugAdAdapter : public IAdAdapter, public std::enable_shared_from_this<DebugAdAdapter> {
public:
    void init(const std::string& appID, const std::string& appKey, const AdConfig& config) override;
    void preloadRewardVideoAd(bool vertical, LoadListenerPtr listener, bool isIgnoreReady) override;
    void preloadInterstitialAd(int width, int height, bool vertical, LoadListenerPtr listener,
                               bool isIgnoreReady) override;
    void hideBanner() override;
    void showBannerAd(int width, int height, bool showAtTop, ShowListenerPtr listener) override;
    void showInterstitialAd(ShowListenerPtr listener, const std::string& position) override;
    void showRewardVideo(ShowListenerPtr listener, const std::string& position) override;
    bool canShowRewardAd() override;
    bool canShowInterstitialAd() override;
    void showNative(float x, float y, float width, float height, const std::string& position) override;
    void hideNative() override;
    void showSplash() override;
    const AdConfig* getConfig() const override { return &config_; }

    // Whether a loaded ad of each kind is waiting (what canShow answers unless alwaysReady).
    bool rewardLoaded = false;
    bool interstitialLoaded = false;

private:
    void Load(bool reward, LoadListenerPtr listener);
    void Show(bool reward, ShowListenerPtr listener);
    AdConfig config_;
};

}  // namespace TovrelGames::ad
