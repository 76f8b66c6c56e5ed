/*
 * Spreads requests over a list of network adapters whose order is their priority. The list
 * overload of init fills it from the configuration entries, and the other requests walk it, with
 * Has filtering by the entry's switch for that kind of ad. Preloads and hideBanner reach every
 * match, whereas a show stops at the first. With no match, a request does nothing and an
 * availability check answers false.
 */
#include "ads/CompositeAdAdapter.h"

#include "ads/AdAdapterRegistry.h"

namespace TovrelGames::ad {

namespace {
// `kind` picks one bool of the entry, such as &AdConfig::enableReward. An adapter whose entry is
// null counts as having the kind switched off.
bool Has(const IAdAdapter& a, bool AdConfig::*kind)
{
    const AdConfig* c = a.getConfig();
    return c && c->*kind;
}
}  // namespace

void CompositeAdAdapter::init(const std::vector<AdConfig>& adConfigs)
{
    for (const auto& entry : adConfigs)
        if (auto adapter = AdAdapterRegistry::CreateFor(entry)) _adAdapters.push_back(std::move(adapter));
}

std::shared_ptr<IAdAdapter> CompositeAdAdapter::GetAdAdapter(const std::string& adID) const
{
    // When two entries share an adID, the earlier one wins.
    for (const auto& a : _adAdapters)
        if (a->getConfig() && a->getConfig()->adID == adID) return a;
    return nullptr;
}

void CompositeAdAdapter::init(const std::string&, const std::string&, const AdConfig&) {}

void CompositeAdAdapter::preloadRewardVideoAd(bool vertical, LoadListenerPtr listener, bool isIgnoreReady)
{
    // The networks share this one listener, so a single preload can bring several callbacks.
    for (const auto& a : _adAdapters)
        if (Has(*a, &AdConfig::enableReward)) a->preloadRewardVideoAd(vertical, listener, isIgnoreReady);
}

void CompositeAdAdapter::preloadInterstitialAd(int width, int height, bool vertical, LoadListenerPtr listener,
                                               bool isIgnoreReady)
{
    for (const auto& a : _adAdapters)
        if (Has(*a, &AdConfig::enableInterstitial))
            a->preloadInterstitialAd(width, height, vertical, listener, isIgnoreReady);
}

void CompositeAdAdapter::hideBanner()
{
    for (const auto& a : _adAdapters)
        if (Has(*a, &AdConfig::enableBanner)) a->hideBanner();
}

void CompositeAdAdapter::showBannerAd(int width, int height, bool showAtTop, ShowListenerPtr listener)
{
    for (const auto& a : _adAdapters)
        if (Has(*a, &AdConfig::enableBanner)) return a->showBannerAd(width, height, showAtTop, listener);
}

void CompositeAdAdapter::showInterstitialAd(ShowListenerPtr listener, const std::string& position)
{
    // Readiness is asked again at show time. With three enabled networks of which the second and
    // third are ready, the second shows the ad and the third is not asked. With none ready, the
    // listener is not called.
    for (const auto& a : _adAdapters)
        if (Has(*a, &AdConfig::enableInterstitial) && a->canShowInterstitialAd())
            return a->showInterstitialAd(listener, position);
}

void CompositeAdAdapter::showRewardVideo(ShowListenerPtr listener, const std::string& position)
{
    for (const auto& a : _adAdapters)
        if (Has(*a, &AdConfig::enableReward) && a->canShowRewardAd()) return a->showRewardVideo(listener, position);
}

bool CompositeAdAdapter::canShowRewardAd()
{
    for (const auto& a : _adAdapters)
        if (Has(*a, &AdConfig::enableReward) && a->canShowRewardAd()) return true;
    return false;
}

bool CompositeAdAdapter::canShowInterstitialAd()
{
    for (const auto& a : _adAdapters)
        if (Has(*a, &AdConfig::enableInterstitial) && a->canShowInterstitialAd()) return true;
    return false;
}

void CompositeAdAdapter::showNative(float x, float y, float width, float height, const std::string& position)
{
    for (const auto& a : _adAdapters)
        if (Has(*a, &AdConfig::enableNative)) return a->showNative(x, y, width, height, position);
}

void CompositeAdAdapter::hideNative()
{
    // Stops at the same adapter as showNative as long as the switches are unchanged, so the ad is
    // hidden where it was shown.
    for (const auto& a : _adAdapters)
        if (Has(*a, &AdConfig::enableNative)) return a->hideNative();
}

void CompositeAdAdapter::showSplash()
{
    for (const auto& a : _adAdapters)
        if (Has(*a, &AdConfig::enableSplash)) return a->showSplash();
}

}  // namespace TovrelGames::ad
