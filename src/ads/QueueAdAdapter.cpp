/*
 * Turns a flat list of placements into one configuration entry and one adapter per network, then
 * drives those adapters placement by placement. Loading and showing choose independently: preloads
 * follow a rotating index for each kind, while checks and shows scan the list from its start for a
 * ready placement. Both reach the network through QueueAdapterOf, which yields null for a network
 * that cannot be driven this way. init has to fill the lists before the other calls have anything
 * to work on.
 */
#include "ads/QueueAdAdapter.h"

#include "ads/AdAdapterRegistry.h"

namespace TovrelGames::ad {

namespace {
// Joins ids with commas: "a" followed by "b" gives "a,b", with no leading comma for the first.
void AppendId(std::string& ids, const std::string& id)
{
    ids = ids.empty() ? id : ids + "," + id;
}
}  // namespace

// Works in two passes, because an adapter is created from its network's complete entry. Placements
// r1 (reward), i1 (interstitial) and r2 (reward) of one network give a single entry with rewardID
// "r1,r2", interstitialID "i1" and both kinds enabled.
void QueueAdAdapter::init(int interstitialCache, int rewardCache,
                          const std::vector<AdPlacementConfig>& placementConfigs)
{
    interstitialCacheSize = interstitialCache;
    rewardCacheSize = rewardCache;
    for (const auto& placement : placementConfigs) {
        // Looked up afresh for each placement, since emplace_back may move the entries and leave
        // an older pointer dangling.
        AdConfig* entry = nullptr;
        for (auto& e : entries_)
            if (e.adID == placement.adID) entry = &e;
        if (!entry) {
            entries_.emplace_back();
            entry = &entries_.back();
            entry->adID = placement.adID;
        }
        if (placement.type == AdType::REWARD_AD) {
            rewardConfigs.push_back(placement);
            AppendId(entry->rewardID, placement.placementID);
            entry->enableReward = true;
        } else {
            interstitialConfigs.push_back(placement);
            AppendId(entry->interstitialID, placement.placementID);
            entry->enableInterstitial = true;
        }
    }
    // A network for which no adapter is created gets no map element. Its placements stay in the
    // lists, and QueueAdapterOf answers null for them.
    for (const auto& entry : entries_)
        if (auto adapter = AdAdapterRegistry::CreateFor(entry)) _adAdapters[entry.adID] = std::move(adapter);
}

// The pointer refers into entries_, so it holds only until init adds entries again.
const AdConfig* QueueAdAdapter::GetEntry(const std::string& adID) const
{
    for (const auto& e : entries_)
        if (e.adID == adID) return &e;
    return nullptr;
}

void QueueAdAdapter::init(const std::string&, const std::string&, const AdConfig&) {}

// Null when the network has no adapter or its adapter does not implement IQueueAdAdapter. The map
// keeps ownership of the result.
IQueueAdAdapter* QueueAdAdapter::QueueAdapterOf(const AdPlacementConfig& placement) const
{
    auto it = _adAdapters.find(placement.adID);
    return it == _adAdapters.end() ? nullptr : dynamic_cast<IQueueAdAdapter*>(it->second.get());
}

void QueueAdAdapter::PreloadNext(std::vector<AdPlacementConfig>& list, int& index, bool reward,
                                 const LoadListenerPtr& listener)
{
    // Also turns away an empty list, which would otherwise reach the modulo below with a zero
    // divisor.
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    const AdPlacementConfig& placement = list[static_cast<size_t>(index)];
    if (IQueueAdAdapter* adapter = QueueAdapterOf(placement)) {
        if (reward)
            adapter->preloadRewardVideoAd(placement.placementID, listener);
        else
            adapter->preloadInterstitialAd(placement.placementID, listener);
    }
    // Moves on even when the placement had no usable adapter, so one such network cannot block the
    // rotation; the listener hears nothing of that turn. Three placements are visited as 0, 1, 2,
    // 0.
    index = (index + 1) % static_cast<int>(list.size());
}

void QueueAdAdapter::preloadRewardVideoAd(bool, LoadListenerPtr listener, bool)
{
    PreloadNext(rewardConfigs, currentRewardLoadIndex, true, listener);
}

void QueueAdAdapter::preloadInterstitialAd(int, int, bool, LoadListenerPtr listener, bool)
{
    PreloadNext(interstitialConfigs, currentInterstitialLoadIndex, false, listener);
}

// Ignores the load index, so an earlier placement is preferred however far the rotation has moved.
const AdPlacementConfig* QueueAdAdapter::FirstReady(const std::vector<AdPlacementConfig>& list, bool reward) const
{
    for (const auto& placement : list) {
        IQueueAdAdapter* adapter = QueueAdapterOf(placement);
        if (adapter && (reward ? adapter->canShowReward(placement.placementID)
                               : adapter->canShowInterstitial(placement.placementID)))
            return &placement;
    }
    return nullptr;
}

bool QueueAdAdapter::canShowRewardAd()
{
    return FirstReady(rewardConfigs, true) != nullptr;
}

bool QueueAdAdapter::canShowInterstitialAd()
{
    return FirstReady(interstitialConfigs, false) != nullptr;
}

void QueueAdAdapter::showRewardVideo(ShowListenerPtr listener, const std::string& position)
{
    // FirstReady returns only placements whose QueueAdapterOf is not null, which is why the result
    // is used unchecked. With none ready, the listener is not called.
    if (const AdPlacementConfig* placement = FirstReady(rewardConfigs, true))
        QueueAdapterOf(*placement)->showRewardVideo(placement->placementID, std::move(listener), position);
}

void QueueAdAdapter::showInterstitialAd(ShowListenerPtr listener, const std::string& position)
{
    if (const AdPlacementConfig* placement = FirstReady(interstitialConfigs, false))
        QueueAdapterOf(*placement)->showInterstitialAd(placement->placementID, std::move(listener), position);
}

// Placement rotation covers interstitials and rewarded videos only.
void QueueAdAdapter::hideBanner() {}
void QueueAdAdapter::showBannerAd(int, int, bool, ShowListenerPtr) {}
void QueueAdAdapter::showNative(float, float, float, float, const std::string&) {}
void QueueAdAdapter::hideNative() {}
void QueueAdAdapter::showSplash() {}

}  // namespace TovrelGames::ad
