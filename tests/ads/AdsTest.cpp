/*
 * Drives AdManager from InitAd to the adapters and back through the show listeners, and then
 * PuzzleADManager, which shows rewarded videos with tips on failure. Most of the tests use the
 * network "Record", whose adapter notes each call and passes it on to the debug adapter, so
 * loading and closing still happen. Results are read from the recorded calls, the log, the stored
 * preferences and the tracked TalkingData events. InitAd has to come before shows and checks; the
 * banner test covers a request made earlier. Work spread over frames needs StepFrames or StepUntil
 * before its result is checked.
 */
#include <gtest/gtest.h>

#include "ads/AdAdapterRegistry.h"
#include "ads/AdManager.h"
#include "ads/DebugAdAdapter.h"
#include "common/ForegroundWatcher.h"
#include "support/ServicesFixture.h"
#include "ui/PuzzleADManager.h"

namespace services_test {
namespace {

using namespace TovrelGames::ad;
using TovrelGames::Tracking::PlatformCallLog;

// The interstitial id is derived from the reward id, "r" giving "i-r", so the id in a callback
// tells both the entry and the kind. The splash flag also turns on the ad shown on return to the
// game.
AdConfig Entry(const std::string& id, bool reward, bool interstitial, const std::string& rewardID = "r",
               bool splash = false)
{
    AdConfig c;
    c.adID = id;
    c.enableReward = reward;
    c.enableInterstitial = interstitial;
    c.enableBanner = true;
    c.enableSplash = splash;
    c.enableReenterAd = splash;
    c.rewardID = rewardID;
    c.interstitialID = "i-" + rewardID;
    return c;
}

// An interval of 0 means a single preload after InitAd; a positive one repeats it every that many
// seconds.
std::shared_ptr<PuzzleConfig> Config(int interval, bool afterClose = false, bool beforeCheck = false)
{
    auto c = std::make_shared<PuzzleConfig>();
    c->adLoadInterval = interval;
    c->preloadAdAfterClose = afterClose;
    c->preloadBeforeCheck = beforeCheck;
    return c;
}

// Records what the ad manager hands to an adapter.
struct RecordingAdapter : DebugAdAdapter {
    // Static because the registry's factory creates the adapter; it also survives
    // engine::Engine::Reset, so tests that reset clear it themselves.
    static inline std::vector<std::string> calls;
    static inline bool lastListenerWasNull = false;
    void preloadRewardVideoAd(bool v, LoadListenerPtr l, bool ignore) override
    {
        calls.push_back("preloadReward");
        // Passing the call on keeps the debug adapter's loading at work; recording alone would
        // leave the ad unloaded.
        DebugAdAdapter::preloadRewardVideoAd(v, l, ignore);
    }
    void preloadInterstitialAd(int w, int h, bool v, LoadListenerPtr l, bool ignore) override
    {
        calls.push_back("preloadInterstitial");
        DebugAdAdapter::preloadInterstitialAd(w, h, v, l, ignore);
    }
    void showRewardVideo(ShowListenerPtr l, const std::string& position) override
    {
        calls.push_back("showReward:" + position);
        // Tells of the latest rewarded show only, so read it right after the show in question.
        lastListenerWasNull = !l;
        DebugAdAdapter::showRewardVideo(l, position);
    }
    void showBannerAd(int w, int h, bool top, ShowListenerPtr l) override
    {
        calls.push_back("showBanner");
        DebugAdAdapter::showBannerAd(w, h, top, l);
    }
    void showSplash() override
    {
        calls.push_back("showSplash");
        DebugAdAdapter::showSplash();
    }
};

class Ads : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        RecordingAdapter::calls.clear();
        // Entries with the id "Record" resolve to this name.
        AdAdapterRegistry::Register("RecordAdAdapter", [] { return std::make_shared<RecordingAdapter>(); });
    }
    void TearDown() override
    {
        AdAdapterRegistry::Unregister("RecordAdAdapter");
        ServicesTest::TearDown();
    }
    static int Count(const std::string& call)
    {
        return static_cast<int>(std::count(RecordingAdapter::calls.begin(), RecordingAdapter::calls.end(), call));
    }
    // Asks for the instance on each use, so no reference is kept over an engine reset.
    static AdManager& ads() { return *AdManager::Instance(); }
    // The parameters TalkingData received with the events of `name`.
    static std::vector<std::string> TrackedParameters(const std::string& name)
    {
        std::vector<std::string> out;
        // args[0] is the event name and args[2] its parameters; an event sent without parameters
        // adds an empty string, so the size still counts events.
        for (const auto& c : PlatformCallLog::CallsTo("TalkingData"))
            if (!c.args.empty() && c.args[0] == name) out.push_back(c.args.size() > 2 ? c.args[2] : "");
        return out;
    }
};

TEST_F(Ads, RewardedShowGoesToTheFirstNetworkWithTheKindOn)
{
    std::string closedWith;
    // "first" has rewards off and "nonesuch" has no adapter, so the rewarded show has to end at
    // "second" although it is not first in the list.
    ads().InitAd(
        {Entry("debug", false, true, "first"), Entry("Debug", true, true, "second"), Entry("nonesuch", true, true)},
        Config(0));
    auto* composite = dynamic_cast<CompositeAdAdapter*>(ads().adAdapterInstance.get());
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->_adAdapters.size(), 2u) << "\"Debug\" and \"debug\" both make the debug adapter";
    EXPECT_EQ(LogCount("AdAdapter is Null![adID=nonesuch]"), 1);
    auto listener = std::make_shared<AdShowListener>();
    listener->onCloseListener = [&](const std::string& id) { closedWith = id; };
    ads().ShowRewardBasedVideoWithKey(listener, "OpenRed");
    // The close may take some frames to arrive, so it is awaited for up to 10.
    ASSERT_TRUE(StepUntil([&] { return !closedWith.empty(); }, 10));
    EXPECT_EQ(closedWith, "second");
    EXPECT_EQ(engine::Preferences::GetInt(AdManager::kRewardCountKey), 1);
    EXPECT_EQ(TrackedParameters("RewardVideo_ReqeustShow").size(), 1u);
}

TEST_F(Ads, NoNetworkReadyMeansNoCallbackAndFalseChecks)
{
    DebugAdBehaviour::alwaysReady = false;
    bool called = false;
    ads().InitAd({Entry("debug", true, true)}, Config(0));
    auto listener = std::make_shared<AdShowListener>();
    listener->onCloseListener = [&](const std::string&) { called = true; };
    listener->onAdShowListener = [&](const std::string&) { called = true; };
    EXPECT_FALSE(ads().canShowInterstitialAd());
    ads().ShowInterstitialWithKey(listener, "OverLevel");
    // Gives a late callback five frames to turn up before its absence is checked.
    StepFrames(5);
    EXPECT_FALSE(called);
    EXPECT_EQ(engine::Preferences::GetInt(AdManager::kInterstitialCountKey), 1) << "the request is still counted";
}

TEST_F(Ads, StreakCountersFollowTheAnswers)
{
    DebugAdBehaviour::alwaysReady = false;
    DebugAdBehaviour::loadDelay = 0.1f;
    ads().InitAd({Entry("Record", true, true)}, Config(0));
    // Even a single entry is wrapped in a composite, so the recording adapter is its element 0.
    auto* adapter = dynamic_cast<RecordingAdapter*>(
        dynamic_cast<CompositeAdAdapter*>(ads().adAdapterInstance.get())->_adAdapters.at(0).get());
    ASSERT_NE(adapter, nullptr);
    // The flag is set by hand and no frame is stepped between the checks, so each answer is known
    // in advance.
    adapter->rewardLoaded = false;  // the initial preload has not landed yet
    EXPECT_FALSE(ads().canShowRewardAd(true));
    EXPECT_FALSE(ads().canShowRewardAd(true));
    adapter->rewardLoaded = true;
    EXPECT_TRUE(ads().canShowRewardAd(true));
    EXPECT_TRUE(ads().isRewardReady());
    // The count restarts when the answer changes: false gives 1 and 2, then true gives 1, and
    // isRewardReady raises that to 2. It sends no event, which is why only three are tracked
    // below.
    EXPECT_EQ(ads().rewardShowCount, 2) << "isRewardReady counts as a check too";
    const auto params = TrackedParameters("CanShowReward");
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0], "{canShow=False,numCount=1}");
    EXPECT_EQ(params[1], "{canShow=False,numCount=2}");
    EXPECT_EQ(params[2], "{canShow=True,numCount=1}");
}

TEST_F(Ads, PreloadLoopRunsOnTheIntervalAndOnceWithoutOne)
{
    ads().InitAd({Entry("Record", true, true)}, Config(0));
    // 600 frames are 10 s at 60 frames a second, long enough for a wrongly repeated preload to
    // show.
    StepFrames(600);
    EXPECT_EQ(Count("preloadReward"), 1);
    EXPECT_EQ(Count("preloadInterstitial"), 1);
    // Ends the first manager's loop; the second InitAd then runs on a new instance.
    engine::Engine::Reset();
    RecordingAdapter::calls.clear();
    AdManager::Instance()->InitAd({Entry("Record", true, true)}, Config(2));
    // 301 frames reach just past 5 s, so the preload due at 6 s is not counted.
    StepFrames(60 * 5 + 1);  // preloads at 0, 2 and 4 s
    EXPECT_EQ(Count("preloadReward"), 3);
    EXPECT_EQ(Count("preloadInterstitial"), 3);
}

TEST_F(Ads, BannerRequestedBeforeInitIsShownUnlessHiddenAgain)
{
    // No adapter exists yet, so the manager has to remember the request and carry it out during
    // InitAd.
    ads().showBannerAd();
    ads().InitAd({Entry("Record", true, true)}, Config(0));
    EXPECT_EQ(Count("showBanner"), 1);
    engine::Engine::Reset();
    RecordingAdapter::calls.clear();
    AdManager::Instance()->showBannerAd();
    // Hiding cancels the remembered request, so InitAd must not show the banner afterwards.
    AdManager::Instance()->hideBanner();
    AdManager::Instance()->InitAd({Entry("Record", true, true)}, Config(0));
    EXPECT_EQ(Count("showBanner"), 0);
}

TEST_F(Ads, ThrowingCloseCallbackStillPreloadsAfterClose)
{
    ads().InitAd({Entry("Record", true, true)}, Config(0, true));
    // Drops the preload made by InitAd; the single one counted below can then only come from the
    // close.
    RecordingAdapter::calls.clear();
    auto listener = std::make_shared<AdShowListener>();
    // The exception must be caught and logged around the caller's callback; if it escaped, the
    // preload that follows the close would be lost.
    listener->onCloseListener = [](const std::string&) { throw std::runtime_error("caller failed"); };
    ads().ShowRewardBasedVideoWithKey(listener, "Wheel");
    StepFrames(5);
    EXPECT_EQ(LogCount("caller failed"), 1);
    EXPECT_EQ(Count("preloadReward"), 1);
}

TEST_F(Ads, RewardedRequestWithoutListenerReachesTheAdapterWithout)
{
    ads().InitAd({Entry("Record", true, true)}, Config(0, false));
    ads().ShowRewardBasedVideoWithKey(nullptr, "BuyLive");
    EXPECT_EQ(Count("showReward:BuyLive"), 1);
    // The missing listener is passed on as null, not replaced by a wrapper.
    EXPECT_TRUE(RecordingAdapter::lastListenerWasNull);
}

TEST_F(Ads, FirstEntryIsSavedAndSplashesOnStartAndOnReturn)
{
    ads().InitAd({Entry("Record", true, true, "saved", true)}, Config(0));
    EXPECT_EQ(Count("showSplash"), 1);
    auto saved = ads().LoadSavedConfig();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->rewardID, "saved");
    StepFrames(2);  // the re-enter component registers its listener
    // Focus is lost and regained with a frame after each change, so both states are seen. The
    // platform thread is then waited for before frames are stepped until the splash appears; the
    // expected 2 includes the one from InitAd.
    engine::Engine::SetFocus(false);
    StepFrames(1);
    engine::Engine::SetFocus(true);
    StepFrames(1);
    ForegroundWatcher::WaitForPlatformThread();
    ASSERT_TRUE(StepUntil([] { return Count("showSplash") == 2; }, 30));
    // Unreadable stored text must give an empty result, not an exception.
    engine::Preferences::SetString(AdManager::kConfigKey, "{broken");
    EXPECT_FALSE(ads().LoadSavedConfig().has_value());
}

TEST_F(Ads, TipsExplainMissingVideosAndASuccessResetsTheCount)
{
    DebugAdBehaviour::alwaysReady = false;
    ads().InitAd({Entry("debug", true, true)}, Config(0));
    auto* helper = PuzzleADManager::Instance();
    ASSERT_NE(helper, nullptr);
    // The six failures give one tip each: four ask to try later and two to restart, and
    // failedShowCount reaches 6.
    for (int i = 0; i < 6; ++i) helper->ShowRewardVideo("BuyBoosters", [] {});
    EXPECT_EQ(LogCount("ShowTips:" + PuzzleADManager::kTipTryLater), 4);
    EXPECT_EQ(LogCount("ShowTips:" + PuzzleADManager::kTipRestart), 2);
    EXPECT_EQ(helper->failedShowCount, 6);

    // Being offline does not block an ad that is ready: the next show still succeeds and pays its
    // reward.
    TovrelGames::Tracking::Reachability::Override("NotReachable");
    DebugAdBehaviour::alwaysReady = true;
    bool rewarded = false;
    helper->ShowRewardVideo("BuyBoosters", [&] { rewarded = true; });
    // Checked before any frame is stepped: the count is cleared within the call, not when the
    // reward arrives.
    EXPECT_EQ(helper->failedShowCount, 0);
    ASSERT_TRUE(StepUntil([&] { return rewarded; }, 10));
    DebugAdBehaviour::alwaysReady = false;
    // Offline and without a ready ad, the tip names the network instead of counting towards the
    // restart advice.
    helper->ShowRewardVideo("BuyBoosters", [] {});
    EXPECT_EQ(LogCount("ShowTips:" + PuzzleADManager::kTipNoNetwork), 1);
}

}  // namespace
}  // namespace services_test
