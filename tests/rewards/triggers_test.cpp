/*
 * Starts the red packet, rob and marquee features the way the game does and checks what they
 * request, store and show. The Triggers tests pass a PuzzleConfig pointing at the fake server to
 * RedManager, or leave it for the frame update to find, and then let the replies play out. Videos
 * and review prompts are counted from log lines and recorded bridge calls, so those checks depend
 * on the order of the steps before them. The Marquee tests step frames and watch the name lines
 * come and go.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/GameConfigManager.h"
#include "common/AndroidBridge.h"
#include "engine/Preferences.h"
#include "rewards/ClientFixture.h"
#include "rewards/PaoMaDengManager.h"
#include "rewards/RedManager.h"
#include "support/RewardedVideos.h"

namespace {

using tovrel::RedPacketManager;

class Triggers : public ClientTest {
protected:
    PuzzleConfig Config(bool red, bool rob) const
    {
        PuzzleConfig c;
        c.isOpenRedEnvelope = red;
        c.isOpenRob = rob;
        c.serverURL = {ServerGroup{{server_->BaseUrl()}}};
        c.MaxCashLimit = 30;
        c.RedTipsInterval = 10;
        return c;
    }
    RedManager& Red() { return *RedManager::Instance(); }
    static int Comments()
    {
        int n = 0;
        for (const auto& call : AndroidBridge::Calls())
            if (call.member == "ShowComment") ++n;
        return n;
    }
    // Taps "open" on a waiting packet and lets the video (if any) and the reply play out.
    void OpenWaitingPacket()
    {
        Reply("look/ad/v2", R"({"hasRedPacket":true})");
        Client().WaitOpenHandler();
        // The condition is never true, so StepUntil uses up its whole limit of 240, which leaves
        // time for a video and the request after it.
        StepUntil([] { return false; }, 240);
        Drain();
    }
};

// Which features start for each pair of switches.
TEST_F(Triggers, TheSwitchesDecideWhatStarts)
{
    struct Case {
        bool red, rob;
    };
    for (Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.red) + "/" + std::to_string(c.rob));
        // Each pair of switches needs a fresh fixture. The framework's own SetUp comes before the
        // first pass and its TearDown after the last, so the calls stay paired.
        TearDown();
        SetUp();
        int robStarts = 0;
        std::vector<std::string> robUrls;
        // These callbacks stand in for the rob feature and write to locals of this pass, so they
        // must not be called after it ends.
        Red().robInit = [&] { ++robStarts; };
        Red().robSetUrl = [&](const std::vector<std::string>& urls) { robUrls = urls; };
        Red().Init(Config(c.red, c.rob));
        Drain();
        EXPECT_EQ(Client().isInit, c.red);
        EXPECT_EQ(Active(Client().RedEnvelope), c.red);
        EXPECT_EQ(server_->Count("login"), c.red ? 1 : 0);
        EXPECT_EQ(PaoMaDengManager::Instance()->isShowPaMaDeng, c.red);
        EXPECT_EQ(robStarts, c.rob ? 1 : 0);
        EXPECT_EQ(robUrls, c.rob ? std::vector<std::string>{server_->BaseUrl()} : std::vector<std::string>{});
        if (c.red) {
            EXPECT_EQ(Client().getRedPacketTip1->text, RedManager::kTips);
            EXPECT_EQ(Client().cashMaxNumTexts[0]->text, "满30元可以提现");
        }
    }
}

TEST_F(Triggers, ALaterInitRefreshesTheLimitsButKeepsTheServerAndTheLogin)
{
    Red().Init(Config(true, false));
    Drain();
    const std::string url = Client().url;
    PuzzleConfig later = Config(true, false);
    // The address differs from the fake server's, so a client that took it over would show it in
    // its url.
    later.serverURL = {ServerGroup{{"http://127.0.0.1:1"}}};
    later.MaxCashLimit = 100;
    later.RedTipsInterval = 25;
    Red().Init(later);
    Drain();
    EXPECT_EQ(Client().url, url);
    EXPECT_EQ(server_->Count("login"), 1);
    EXPECT_EQ(Client().canGetCashLimit, 100);
    EXPECT_FLOAT_EQ(Client().waitOpenTriggerInterval, 25);
    EXPECT_EQ(Client().cashMaxNumTexts[2]->text, "红包金额达到100.00元方可提现");
}

TEST_F(Triggers, TheRemoteConfigurationsSwitchesStartTheFeatureOnTheNextFrame)
{
    // The stored configuration already has its red switch on. The start still waits for the static
    // flag in GameConfigManager, which is cleared when taken, so one setting gives one start.
    TovrelGames::Config::ConfigManager<PuzzleConfig>::Instance().config =
        std::make_shared<PuzzleConfig>(Config(true, false));
    StepFrames(2);
    EXPECT_FALSE(Client().isInit) << "nothing starts without the switch";
    GameConfigManager::isOpenRedEnvelope = true;
    StepFrames(1);
    EXPECT_FALSE(GameConfigManager::isOpenRedEnvelope) << "the switch is taken";
    EXPECT_TRUE(Client().isInit);
    Drain();
    EXPECT_EQ(server_->Count("login"), 1);
}

TEST_F(Triggers, TheFirstPacketOpensAtOnceAndLaterOnesAfterTheOpenRedVideo)
{
    testsupport::ReadyVideos();
    server_->Default("cash/v2", R"({"redMoney":0.3,"sumCash":0.3,"hasRedPacket":false})");
    Red().Init(Config(true, false));
    Drain();
    // Videos are counted as a difference from here, so earlier log lines do not matter.
    const int videos = LogCount("show debug reward ad!");

    // Four rounds follow. The first needs no video, the second brings Red_Times to 1, the third
    // brings it to 2 with the prompt, and the fourth adds no further prompt. Each round makes one
    // cash/v2 request.
    OpenWaitingPacket();
    EXPECT_EQ(engine::Preferences::GetInt("First_Red_Open"), 1);
    EXPECT_EQ(server_->Count("cash/v2"), 1);
    EXPECT_EQ(LogCount("show debug reward ad!"), videos) << "the first packet needs no video";

    OpenWaitingPacket();
    EXPECT_EQ(LogCount("show debug reward ad!"), videos + 1);
    EXPECT_EQ(server_->Count("cash/v2"), 2);
    EXPECT_EQ(engine::Preferences::GetInt("Red_Times"), 1);
    EXPECT_EQ(Comments(), 0);

    // The review prompt comes with the second rewarded opening, and only then.
    OpenWaitingPacket();
    EXPECT_EQ(engine::Preferences::GetInt("Red_Times"), 2);
    EXPECT_EQ(Comments(), 1);
    OpenWaitingPacket();
    EXPECT_EQ(Comments(), 1);
    EXPECT_EQ(server_->Count("cash/v2"), 4);
}

TEST_F(Triggers, WithoutAVideoThePacketKeepsWaiting)
{
    // This marks the free first opening as used, so the packet below depends on a video.
    engine::Preferences::SetInt("First_Red_Open", 1);
    Red().Init(Config(true, false));
    Drain();
    TovrelGames::ad::DebugAdBehaviour::alwaysReady = false;
    TovrelGames::ad::DebugAdBehaviour::fillRate = 0;
    OpenWaitingPacket();
    EXPECT_EQ(server_->Count("cash/v2"), 0);
    EXPECT_TRUE(Client().isHaveRedCash);
    EXPECT_TRUE(Active(Client().waitOpen));
    EXPECT_FALSE(Toast().empty());
}

class Marquee : public ClientTest {};

TEST_F(Marquee, LinesAreDecoratedOnceEachWithoutBlanks)
{
    auto* m = PaoMaDengManager::Instance();
    // The line break, the space and the empty piece after the last comma disappear, but the
    // repeated name stays: Lines does not remove duplicates.
    EXPECT_EQ(m->Lines("王*明,李*华\n, 王*明,"),
              (std::vector<std::string>{"用户王*明提现100元成功", "用户李*华提现100元成功", "用户王*明提现100元成功"}));
    // Three names hold two different lines. StartShowTips drops the repeat and puts one line on
    // show, which leaves one in the stack.
    m->nameAsset = "王*明,李*华,王*明,";
    m->StartShowTips();
    EXPECT_EQ(m->tipsStack.size(), 1u) << "one line is on show, the duplicate is dropped";
}

TEST_F(Marquee, EveryNameShowsOnceThenTheBarStaysHidden)
{
    auto* m = PaoMaDengManager::Instance();
    ASSERT_FALSE(m->nameAsset.empty()) << "the packed names list";
    // This count includes repeats while the set below does not, so the final comparison also
    // requires that the packed list has no name twice.
    const size_t names = m->Lines(m->nameAsset).size();
    std::set<std::string> shown;
    m->StartShowTips();
    // The loop should end when the marquee switches itself off; the limit of 420 frames per name
    // keeps a stuck one from hanging the test.
    for (int frame = 0; frame < 60 * 7 * static_cast<int>(names) && m->isShowPaMaDeng; ++frame) {
        // The text counts only while the bar is active, and it is read before stepping so that the
        // first line is not missed.
        if (m->obj->activeSelf()) shown.insert(m->tips->text);
        StepFrames(1);
    }
    EXPECT_FALSE(m->isShowPaMaDeng);
    EXPECT_EQ(shown.size(), names);
    EXPECT_FALSE(m->obj->activeSelf());
    m->StartShowTips();  // a second start in the same run changes nothing
    StepFrames(600);
    EXPECT_FALSE(m->obj->activeSelf());
}

}  // namespace
