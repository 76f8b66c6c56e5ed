#pragma once
#include <memory>
#include <vector>

#include "ads/IAdAdapter.h"

namespace TovrelGames::ad {

// The one adapter the ad manager talks to: one adapter per configured network, in priority
// order. Each request goes to the first network that has the kind switched on (and, for shows,
// an ad ready); preloads go to every such network.
class CompositeAdAdapter : public IAdAdapter {
public:
    std::vector<std::shared_ptr<IAdAdapter>> _adAdapters;

    // Creates and initialises one adapter per entry, skipping entries without an adapter class.
    void init(const std::vector<AdConfig>& adConfigs);
    // The first adapter whose entry has `adID`, or null.
    std::shared_ptr<IAdAdapter> GetAdAdapter(const std::string& adID) const;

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
    const AdConfig* getConfig() const override { return nullptr; }
};

}  // namespace TovrelGames::ad
