#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/IAdAdapter.h"

namespace TovrelGames::ad {

enum class AdType { INTERSTITIAL = 0, REWARD_AD = 1 };

// One ad unit of one network.
struct AdPlacementConfig {
    std::string adID;         // network name
    std::string placementID;  // ad-unit id
    AdType type = AdType::INTERSTITIAL;
};

// The load state of one placement.
struct AdPlacementInstance {
    AdPlacementConfig config;
    bool loaded = false;
    bool loading = false;
};

// What a network adapter offers to be driven placement by placement.
class IQueueAdAdapter {
public:
    virtual ~IQueueAdAdapter() = default;
    virtual bool canShowReward(const std::string& placementID) = 0;
    virtual bool canShowInterstitial(const std::string& placementID) = 0;
    virtual void preloadRewardVideoAd(const std::string& placementID, LoadListenerPtr listener) = 0;
    virtual void preloadInterstitialAd(const std::string& placementID, LoadListenerPtr listener) = 0;
    virtual void showInterstitialAd(const std::string& placementID, ShowListenerPtr listener,
                                    const std::string& position) = 0;
    virtual void showRewardVideo(const std::string& placementID, ShowListenerPtr listener,
                                 const std::string& position) = 0;
};

// Rotates loads over a list of placements spread across networks: each preload asks the next
// placement of its kind, wrapping round at the end of the list. One adapter per network, built
// from an entry synthesised out of that network's placements. Shows and checks go to the first
// placement, in list order, whose network answers that it is ready.
class QueueAdAdapter : public IAdAdapter {
public:
    int interstitialCacheSize = 0;
    int rewardCacheSize = 0;
    std::map<std::string, std::shared_ptr<IAdAdapter>> _adAdapters;
    std::map<std::string, AdPlacementInstance> _rewardInstances;
    std::map<std::string, AdPlacementInstance> _interstitialInstances;
    std::vector<AdPlacementConfig> rewardConfigs;
    std::vector<AdPlacementConfig> interstitialConfigs;
    int currentRewardLoadIndex = 0;
    int currentInterstitialLoadIndex = 0;

    void init(int interstitialCacheSize, int rewardCacheSize, const std::vector<AdPlacementConfig>& placementConfigs);
    // The synthesised entry of a network, or null when no placement names it.
    const AdConfig* GetEntry(const std::string& adID) const;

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

private:
    IQueueAdAdapter* QueueAdapterOf(const AdPlacementConfig& placement) const;
    // The first placement of the list whose network reports it ready, or null.
    const AdPlacementConfig* FirstReady(const std::vector<AdPlacementConfig>& list, bool reward) const;
    void PreloadNext(std::vector<AdPlacementConfig>& list, int& index, bool reward, const LoadListenerPtr& listener);

    std::vector<AdConfig> entries_;  // in order of first mention
};

}  // namespace TovrelGames::ad
