/*
 * Checks that the debug adapter closes a show at once and that QueueAdAdapter spreads single
 * placements over several networks. The queue tests register one recording adapter class under two
 * network names, pass placements to init, then preload or show and compare what was recorded. The
 * record of calls and the set of ready placements are static, because the registry's factories
 * create the adapters and the tests hold no pointer to them. SetUp therefore empties both before
 * each test. ShowRecord does the same job on the caller's side by turning listener callbacks into
 * strings.
 */
#include <gtest/gtest.h>

#include <set>

#include "ads/AdAdapterRegistry.h"
#include "ads/DebugAdAdapter.h"
#include "ads/QueueAdAdapter.h"
#include "support/ServicesFixture.h"

namespace services_test {
namespace {

using namespace TovrelGames::ad;

// The callbacks one show produced, in order.
struct ShowRecord {
    std::vector<std::string> events;
    // The callbacks capture this, so the record must outlive each listener it hands out and must
    // not be moved or copied in between.
    ShowListenerPtr Listener()
    {
        auto l = std::make_shared<AdShowListener>();
        l->onAdShowListener = [this](const std::string& id) { events.push_back("show:" + id); };
        l->onCompleteListener = [this](const std::string& id) { events.push_back("complete:" + id); };
        l->onCloseListener = [this](const std::string& id) { events.push_back("close:" + id); };
        // The error text is dropped; an error is compared by placement id only.
        l->onErrorListener = [this](const std::string& id, const std::string&) { events.push_back("error:" + id); };
        return l;
    }
};

using DebugAds = ServicesTest;

TEST_F(DebugAds, ShowClosesAtOnceWithTheEntrysId)
{
    AdConfig entry;
    entry.adID = "debug";
    entry.rewardID = "reward-unit";
    entry.interstitialID = "interstitial-unit";
    auto adapter = std::make_shared<DebugAdAdapter>();
    adapter->init("", "", entry);

    struct Case {
        const char* name;
        std::function<void(const ShowListenerPtr&)> show;
        std::string closedWith;
    } cases[] = {
        {"reward", [&](const ShowListenerPtr& l) { adapter->showRewardVideo(l, "OpenRed"); }, "close:reward-unit"},
        {"interstitial", [&](const ShowListenerPtr& l) { adapter->showInterstitialAd(l, "OverLevel"); },
         "close:interstitial-unit"},
    };
    // Each case gets a fresh record, so a callback left over from the reward show cannot count for
    // the interstitial one.
    for (auto& c : cases) {
        ShowRecord record;
        c.show(record.Listener());
        // Closed inside the call: no frame passes and no other callback comes first or later.
        EXPECT_EQ(record.events, std::vector<std::string>{c.closedWith}) << c.name;
        StepFrames(3);
        EXPECT_EQ(record.events, std::vector<std::string>{c.closedWith}) << c.name;
        c.show(nullptr);  // no listener: nothing to call, nothing breaks
    }
}

// A network that can be driven placement by placement; records what it is asked.
struct QueueRecordingAdapter : DebugAdAdapter, IQueueAdAdapter {
    // Shared by the adapters of both networks, so calls to "queue" and "other" land in one list in
    // the order they were made.
    static inline std::vector<std::string> calls;
    // Holds placement ids of both kinds; an id in it makes either check answer true, so tests give
    // rewards and interstitials different ids.
    static inline std::set<std::string> ready;
    bool canShowReward(const std::string& id) override { return ready.count(id) > 0; }
    bool canShowInterstitial(const std::string& id) override { return ready.count(id) > 0; }
    // Only records: the load listener is not called and the id does not become ready. Readiness
    // comes solely from what a test puts into ready.
    void preloadRewardVideoAd(const std::string& id, LoadListenerPtr) override { calls.push_back("reward:" + id); }
    void preloadInterstitialAd(const std::string& id, LoadListenerPtr) override
    {
        calls.push_back("interstitial:" + id);
    }
    void showInterstitialAd(const std::string& id, ShowListenerPtr l, const std::string&) override
    {
        calls.push_back("showInterstitial:" + id);
        // Closes inside the call, so tests can compare events without stepping frames.
        if (l) l->onClose(id);
    }
    void showRewardVideo(const std::string& id, ShowListenerPtr l, const std::string&) override
    {
        calls.push_back("showReward:" + id);
        if (l) l->onClose(id);
    }
    using DebugAdAdapter::preloadInterstitialAd;
    using DebugAdAdapter::preloadRewardVideoAd;
    using DebugAdAdapter::showInterstitialAd;
    using DebugAdAdapter::showRewardVideo;
};

class QueueAds : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        QueueRecordingAdapter::calls.clear();
        QueueRecordingAdapter::ready.clear();
        // A placement's network name "queue" resolves to the class name "QueueAdAdapter", and
        // "other" to "OtherAdAdapter" below.
        AdAdapterRegistry::Register("QueueAdAdapter", [] { return std::make_shared<QueueRecordingAdapter>(); });
        AdAdapterRegistry::Register("OtherAdAdapter", [] { return std::make_shared<QueueRecordingAdapter>(); });
    }
    void TearDown() override
    {
        // The registry outlives a single test, so both names are taken out again; otherwise later
        // tests would still find these factories.
        AdAdapterRegistry::Unregister("QueueAdAdapter");
        AdAdapterRegistry::Unregister("OtherAdAdapter");
        ServicesTest::TearDown();
    }
    static AdPlacementConfig Reward(const std::string& net, const std::string& id)
    {
        return {net, id, AdType::REWARD_AD};
    }
    static AdPlacementConfig Interstitial(const std::string& net, const std::string& id)
    {
        return {net, id, AdType::INTERSTITIAL};
    }
};

TEST_F(QueueAds, PlacementsAreGroupedIntoOneEntryPerNetwork)
{
    QueueAdAdapter q;
    // Five placements name three networks. The two rewards of "queue" are not adjacent, so
    // grouping has to go by name, not by neighbouring entries.
    q.init(2, 3,
           {Reward("queue", "r1"), Interstitial("queue", "i1"), Reward("other", "r2"), Reward("queue", "r3"),
            Interstitial("absent", "i2")});
    EXPECT_EQ(q.interstitialCacheSize, 2);
    EXPECT_EQ(q.rewardCacheSize, 3);
    ASSERT_NE(q.GetEntry("queue"), nullptr);
    // Ids of one kind are joined with commas in the order given: r1 and r3 become "r1,r3", while
    // i1 stays in the separate interstitial list.
    EXPECT_EQ(q.GetEntry("queue")->rewardID, "r1,r3");
    EXPECT_EQ(q.GetEntry("queue")->interstitialID, "i1");
    EXPECT_TRUE(q.GetEntry("queue")->enableReward);
    EXPECT_TRUE(q.GetEntry("queue")->enableInterstitial);
    EXPECT_EQ(q.GetEntry("other")->rewardID, "r2");
    EXPECT_FALSE(q.GetEntry("other")->enableInterstitial);
    EXPECT_EQ(q.rewardConfigs.size(), 3u);
    // Counts i1 and i2: a placement of a network without an adapter stays in the rotation, though
    // it gets no adapter.
    EXPECT_EQ(q.interstitialConfigs.size(), 2u);
    EXPECT_EQ(q._adAdapters.size(), 2u) << "a network without an adapter class is skipped";
    EXPECT_EQ(LogCount("AdAdapter is Null![adID=absent]"), 1);
    EXPECT_EQ(q._adAdapters.at("queue")->getConfig()->rewardID, "r1,r3") << "the adapter keeps its synthesised entry";
}

TEST_F(QueueAds, PreloadsWalkThePlacementsRoundRobin)
{
    QueueAdAdapter q;
    q.init(1, 1, {Reward("queue", "r1"), Reward("other", "r2"), Reward("queue", "r3"), Interstitial("queue", "i1")});
    // Four preloads over three rewards use indexes 0, 1, 2 and 0 again, which leaves the next
    // index at 1.
    for (int i = 0; i < 4; ++i) q.preloadRewardVideoAd(true, nullptr, false);
    // The interstitials have a list and position of their own; with one placement, both calls load
    // i1.
    q.preloadInterstitialAd(0, 0, true, nullptr, false);
    q.preloadInterstitialAd(0, 0, true, nullptr, false);
    EXPECT_EQ(QueueRecordingAdapter::calls,
              (std::vector<std::string>{"reward:r1", "reward:r2", "reward:r3", "reward:r1", "interstitial:i1",
                                        "interstitial:i1"}));
    EXPECT_EQ(q.currentRewardLoadIndex, 1);
}

TEST_F(QueueAds, PreloadSkipsNetworksItCannotDriveAndStillAdvances)
{
    QueueAdAdapter q;
    // "debug" makes a plain debug adapter, which cannot be driven by placement; "gone" has none.
    q.init(1, 1, {Reward("debug", "d1"), Reward("gone", "g1"), Reward("queue", "r1")});
    // One call tries one placement: d1 and g1 load nothing but still move the index, so only the
    // third call reaches r1, and the index wraps to 0. If a failed step did not advance, the
    // rotation would stay on d1 for good.
    for (int i = 0; i < 3; ++i) q.preloadRewardVideoAd(true, nullptr, false);
    EXPECT_EQ(QueueRecordingAdapter::calls, std::vector<std::string>{"reward:r1"});
    EXPECT_EQ(q.currentRewardLoadIndex, 0);

    // With no placements there is nothing to take a remainder by, so the preloads must return
    // before they compute the next index, and both checks answer false.
    QueueAdAdapter empty;
    empty.init(0, 0, {});
    empty.preloadRewardVideoAd(true, nullptr, false);
    empty.preloadInterstitialAd(0, 0, true, nullptr, false);
    EXPECT_EQ(empty.currentRewardLoadIndex, 0);
    EXPECT_FALSE(empty.canShowRewardAd());
    EXPECT_FALSE(empty.canShowInterstitialAd());
}

TEST_F(QueueAds, ShowsGoToTheFirstReadyPlacement)
{
    QueueAdAdapter q;
    q.init(1, 1, {Reward("queue", "r1"), Reward("other", "r2"), Interstitial("other", "i1")});
    ShowRecord record;
    EXPECT_FALSE(q.canShowRewardAd());
    q.showRewardVideo(record.Listener(), "OpenRed");
    EXPECT_TRUE(record.events.empty()) << "nothing ready: no callback";

    // r1 stays unready, so the reward show has to pass over the first placement and its network
    // and reach r2 on "other".
    QueueRecordingAdapter::ready = {"r2", "i1"};
    EXPECT_TRUE(q.canShowRewardAd());
    EXPECT_TRUE(q.canShowInterstitialAd());
    q.showRewardVideo(record.Listener(), "OpenRed");
    // Both listeners write to the same record, so its order also shows that each show closed
    // exactly once.
    q.showInterstitialAd(record.Listener(), "OverLevel");
    EXPECT_EQ(record.events, (std::vector<std::string>{"close:r2", "close:i1"}));
}

}  // namespace
}  // namespace services_test
