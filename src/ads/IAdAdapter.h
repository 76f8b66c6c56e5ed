#pragma once
#include <memory>
#include <string>

#include "ads/AdShowListener.h"
#include "config/AdConfig.h"

namespace TovrelGames::ad {

using ShowListenerPtr = std::shared_ptr<AdShowListener>;
using LoadListenerPtr = std::shared_ptr<AdLoadListener>;

// One ad network behind the ad manager. Adapters accept a missing (null) listener.
class IAdAdapter {
public:
    virtual ~IAdAdapter() = default;
    // Called once, right after creation; the adapter keeps `config`.
    virtual void init(const std::string& appID, const std::string& appKey, const AdConfig& config) = 0;
    virtual void preloadRewardVideoAd(bool vertical, LoadListenerPtr listener, bool isIgnoreReady) = 0;
    virtual void preloadInterstitialAd(int width, int height, bool vertical, LoadListenerPtr listener,
                                       bool isIgnoreReady) = 0;
    virtual void hideBanner() = 0;
    virtual void showBannerAd(int width, int height, bool showAtTop, ShowListenerPtr listener) = 0;
    // Shows an interstitial under the placement key; callers treat onClose as its end.
    virtual void showInterstitialAd(ShowListenerPtr listener, const std::string& position) = 0;
    // Shows a rewarded video; callers grant the reward on onClose.
    virtual void showRewardVideo(ShowListenerPtr listener, const std::string& position) = 0;
    virtual bool canShowRewardAd() = 0;
    virtual bool canShowInterstitialAd() = 0;
    // A native ad in a screen rectangle (pixels, y from the top).
    virtual void showNative(float x, float y, float width, float height, const std::string& position) = 0;
    virtual void hideNative() = 0;
    virtual void showSplash() = 0;
    // The entry given to init (null for the composite).
    virtual const AdConfig* getConfig() const = 0;
};

}  // namespace TovrelGames::ad
