#include <gtest/gtest.h>

#include <stdexcept>

#include "common/AndroidBridge.h"
#include "common/GamePlugin.h"
#include "config/ServerAddress.h"
#include "engine/Scene.h"
#include "server/ReportDb.h"
#include "support/ServerProcess.h"
#include "support/ServicesFixture.h"
#include "tracking/DataTrackingManager.h"
#include "tracking/ErrorReport.h"
#include "tracking/EventReport.h"
#include "tracking/HttpReport.h"
#include "tracking/TovrelDataTracker.h"

namespace services_test {
namespace {

using namespace TovrelGames::Tracking;
using mahjong::testing::ReadReports;
using TovrelGames::Config::GameConfigHelper;

std::shared_ptr<PuzzleConfig> Switches(bool tracker, bool base, bool errors)
{
    auto c = std::make_shared<PuzzleConfig>();
    c->openDataTracker = tracker;
    c->openDataTrackerBase = base;
    c->openErrorReport = errors;
    return c;
}

TEST(ReportFrameTest, ShortAndLongFormsMeetAt32764Bytes)
{
    const struct {
        size_t payload;
        size_t body;
        bool longForm;
    } cases[] = {{0, 4, false}, {32763, 32767, false}, {32764, 32772, true}, {100000, 100008, true}};
    for (const auto& c : cases) {
        const std::string payload(c.payload, 'x');
        const std::string body = HttpReport::Frame(payload);
        ASSERT_EQ(body.size(), c.body) << c.payload;
        if (!c.longForm) {
            EXPECT_EQ(body.substr(0, c.payload), payload);
            EXPECT_EQ(body.substr(c.payload), std::string(4, '\0'));
        } else {
            const auto* b = reinterpret_cast<const unsigned char*>(body.data());
            EXPECT_EQ(b[0], 0);
            EXPECT_EQ(b[1], 0);
            const uint32_t length = (uint32_t(b[2]) << 24) | (uint32_t(b[3]) << 16) | (uint32_t(b[4]) << 8) | b[5];
            EXPECT_EQ(length, c.payload + 8);
            EXPECT_EQ(body.substr(6, c.payload), payload);
            EXPECT_EQ(body.substr(6 + c.payload), std::string(2, '\0'));
        }
    }
}

// Reports against the reference server, read back from its SQLite file.
class Reports : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        ASSERT_TRUE(server_.Start(Path("server.db"))) << server_.Error();
        TovrelGames::Config::SetServerBaseUrl(server_.BaseUrl());
        EventReport::GetInstance().Init(server_.BaseUrl() + "/event");
    }
    std::vector<mahjong::testing::StoredReport> Events()
    {
        engine::ThreadPool::WaitIdle();
        return ReadReports(Path("server.db"), "event_reports");
    }
    std::vector<mahjong::testing::StoredReport> Errors()
    {
        engine::ThreadPool::WaitIdle();
        return ReadReports(Path("server.db"), "error_reports");
    }
    // Loads a scene so that the start-up hooks run.
    static void LoadFirstScene()
    {
        engine::SceneSystem::Register("ServicesTestScene", [] {});
        InstallStartupHooks();
        engine::SceneSystem::LoadScene("ServicesTestScene");
    }
    mahjong::testing::ServerProcess server_;
};

TEST_F(Reports, BothFramingsReachTheServerIntact)
{
    const std::string shortPayload(32763, 's');
    const std::string longPayload(32764, 'l');
    EventReport::GetInstance().SendEvent(shortPayload);
    engine::ThreadPool::WaitIdle();
    EventReport::GetInstance().SendEvent(longPayload);
    auto rows = Events();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].framing, "short");
    EXPECT_EQ(rows[0].body, shortPayload);
    EXPECT_EQ(rows[1].framing, "long");
    EXPECT_EQ(rows[1].body, longPayload);
}

TEST_F(Reports, MakersTrackerIsSilentUntilTheRemoteConfigThenSendsInitOnce)
{
    LoadFirstScene();
    auto* manager = DataTrackingManager::Instance();
    ASSERT_TRUE(TovrelDataTracker::IsRegister);
    ASSERT_EQ(manager->_dataTrackers.size(), 1u);
    manager->trackEvent("level_start", std::map<std::string, std::string>{{"level", "3"}});
    TovrelDataTracker::trackBase("Base_StartGame");
    StepFrames(30);
    EXPECT_TRUE(Events().empty()) << "nothing before the remote configuration";
    EXPECT_EQ(PlatformCallLog::CallsTo("TalkingData").size(), 1u) << "TalkingData hears every event from the start";

    GameConfigHelper::SetGameConfig(Switches(true, false, false));
    StepFrames(30);
    manager->trackEvent("level_start", std::map<std::string, std::string>{{"level", "4"}});
    TovrelDataTracker::trackBase("Base_Backstage");  // base switch off
    StepFrames(30);
    auto rows = Events();
    ASSERT_EQ(rows.size(), 2u);
    // Each record posts from its own worker, so they may reach the server in either order.
    if (rows[0].body.find("TovrelDataTracker_Init") == std::string::npos) std::swap(rows[0], rows[1]);
    auto init = nlohmann::json::parse(rows[0].body);
    EXPECT_EQ(init["eventName"], "TovrelDataTracker_Init");
    EXPECT_EQ(init["userInfo"]["device"], "android");
    EXPECT_TRUE(init["userInfo"].contains("udid"));
    EXPECT_EQ(init["parameters"], nlohmann::json::object());
    auto level = nlohmann::json::parse(rows[1].body);
    EXPECT_EQ(level["eventName"], "level_start");
    EXPECT_EQ(level["parameters"]["level"], "4");
    EXPECT_FALSE(level["userInfo"].contains("udid")) << "ordinary events carry the short record";
    EXPECT_EQ(rows[1].body.find("{\"eventName\""), 0u) << "keys in record order";
}

TEST_F(Reports, StartupHooksRunOnceAndRefuseASecondTracker)
{
    LoadFirstScene();
    InstallStartupHooks();
    engine::SceneSystem::LoadScene("ServicesTestScene");
    auto* manager = DataTrackingManager::Instance();
    EXPECT_EQ(manager->_dataTrackers.size(), 1u);
    EXPECT_FALSE(manager->RegisterTracker(static_cast<DataTracker*>(TovrelDataTracker::Instance())));
    EXPECT_EQ(LogCount("Tracker [TovrelGames::Tracking::TovrelDataTracker] has been registered!"), 1);
}

TEST_F(Reports, GameStartFetchesTheRemoteConfigStoresTheLabelAndSendsInit)
{
    LoadFirstScene();
    GameConfigManager::Instance()->Init();
    ASSERT_TRUE(StepUntil([] { return GameConfigHelper::IsRemoteConfigLoaded(); }));
    StepFrames(10);
    const std::string label = engine::Preferences::GetString("userLabel");
    EXPECT_TRUE(label == "UserA" || label == "UserB") << label;
    EXPECT_TRUE(GameConfigManager::isOpenRedEnvelope);
    EXPECT_TRUE(GameConfigManager::isOpenRob);
    int inits = 0;
    for (const auto& row : Events())
        if (nlohmann::json::parse(row.body)["eventName"] == "TovrelDataTracker_Init") ++inits;
    EXPECT_EQ(inits, 1);
    StepFrames(120);
    inits = 0;
    for (const auto& row : Events())
        if (nlohmann::json::parse(row.body)["eventName"] == "TovrelDataTracker_Init") ++inits;
    EXPECT_EQ(inits, 1);
}

TEST_F(Reports, ErrorReportThrottlesAndRemembersWhatItSent)
{
    LoadFirstScene();
    EXPECT_EQ(ErrorReport::serverUrl, server_.BaseUrl() + "/MusicError");
    engine::Log::Error("before the remote configuration");
    GameConfigHelper::SetGameConfig(Switches(false, false, false));
    engine::Log::Error("switch off");
    EXPECT_TRUE(ErrorReport::errDic.empty()) << "nothing recorded while off or before the configuration";

    GameConfigHelper::SetGameConfig(Switches(false, false, true));
    struct Step {
        double advance;
        const char* condition;
        const char* trace;
        engine::LogType type;
    } steps[] = {
        {1.0, "first", "trace-1", engine::LogType::Error},            // sent
        {1.0, "first", "trace-1", engine::LogType::Exception},        // same error a second later: not again
        {1.0, "second", "trace-2", engine::LogType::Error},           // sent
        {0.05, "third", "trace-3", engine::LogType::Error},           // 50 ms after the last: throttled
        {0.05, "fourth", "trace-4", engine::LogType::Error},          // burst goes on: throttled
        {1.0, "a warning", "trace-5", engine::LogType::Warning},      // ignored
        {1.0, "other condition", "trace-2", engine::LogType::Error},  // stack trace already sent
    };
    for (const auto& s : steps) {
        engine::WallClock::Advance(s.advance);
        ErrorReport::OnLogMessage(s.condition, s.trace, s.type);
    }
    auto rows = Errors();
    ASSERT_EQ(rows.size(), 2u);
    // Each report posts from its own worker, so they may reach the server in either order.
    if (rows[0].body.find("ErrorCondition:first") == std::string::npos) std::swap(rows[0], rows[1]);
    EXPECT_NE(rows[0].body.find("\nErrorCondition:first\nErrorStackTracetrace-1\n"), std::string::npos);
    EXPECT_EQ(rows[0].body.find("APPIdentifier:" + engine::Application::identifier + "\nAppVersion:"), 0u);
    EXPECT_NE(rows[0].body.find("\nIMEI:\nTime:2024-03-01 12:00:01"), std::string::npos);
    EXPECT_NE(rows[1].body.find("ErrorCondition:second"), std::string::npos);
    EXPECT_EQ(ErrorReport::errDic.size(), 2u);
}

TEST(ErrorReportPaths, DataFolderIsMadeRelativeAndHomeBecomesTilde)
{
    const std::string savedData = engine::Application::persistentDataPath;
    const char* savedHome = std::getenv("HOME");
    const std::string home = savedHome ? savedHome : "";
    ::setenv("HOME", "/home/alice", 1);
    engine::Application::persistentDataPath = "/home/alice/.local/share/mahjong";
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"cannot open /home/alice/.local/share/mahjong/prefs.db: disk full", "cannot open prefs.db: disk full"},
        {"data folder /home/alice/.local/share/mahjong is read-only", "data folder . is read-only"},
        {"font /home/alice/fonts/a.ttf missing", "font ~/fonts/a.ttf missing"},
        {"at \"/home/alice\"", "at \"~\""},
        {"/home/alicebob/x stays: another account", "/home/alicebob/x stays: another account"},
        {"/srv/home/alice/x is not the home folder", "/srv/home/alice/x is not the home folder"},
        {"no path at all", "no path at all"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorReport::HidePaths(c.in), c.out) << c.in;
    if (savedHome)
        ::setenv("HOME", home.c_str(), 1);
    else
        ::unsetenv("HOME");
    engine::Application::persistentDataPath = savedData;
}

TEST_F(Reports, ErrorReportsCarryNoFullPaths)
{
    engine::Application::persistentDataPath = Path("data");
    LoadFirstScene();
    GameConfigHelper::SetGameConfig(Switches(false, false, true));
    engine::WallClock::Advance(1.0);
    ErrorReport::OnLogMessage("cannot write " + Path("data") + "/prefs.db", "at " + Path("data") + "/x.cpp:10",
                              engine::LogType::Error);
    auto rows = Errors();
    engine::Application::persistentDataPath.clear();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].body.find("\nErrorCondition:cannot write prefs.db\nErrorStackTraceat x.cpp:10\n"),
              std::string::npos)
        << rows[0].body;
}

TEST_F(Reports, ImeiIsReadThroughTheBridge)
{
    AndroidBridge::ClearCalls();
    AndroidBridge::SetStringResult(TovrelGames::Utils::GamePlugin::TelephonyManagerClass, "getDeviceId",
                                   "356938035643809");
    ErrorReport::Startup();
    AndroidBridge::ClearResults();
    EXPECT_NE(ErrorReport::userInfo.find("\nIMEI:356938035643809"), std::string::npos) << ErrorReport::userInfo;
    std::vector<std::string> calls;
    for (const auto& c : AndroidBridge::Calls())
        if (c.member == "getApplicationContext" || c.member == "getSystemService" || c.member == "getDeviceId")
            calls.push_back(c.Describe());
    EXPECT_EQ(calls, (std::vector<std::string>{"android.app.Activity.getApplicationContext()",
                                               "android.content.Context.getSystemService(\"phone\")",
                                               "android.telephony.TelephonyManager.getDeviceId()"}));
}

// Counts what reaches it; registered by plain pointer, so the manager does not own it.
struct CountingTracker : DataTracker {
    int* events;
    explicit CountingTracker(int* counter) : events(counter) {}
    void init(const std::string&) override {}
    void trackEvent(const std::string&, const std::string&, const TrackParameters&) override { ++*events; }
    void trackLevel(const std::string&, const std::string&) override { ++*events; }
};

TEST_F(Reports, TrackerRegisteredByPointerIsNeverCalledOnceDestroyed)
{
    auto* manager = DataTrackingManager::Instance();
    int first = 0, second = 0;
    {
        auto tracker = std::make_unique<CountingTracker>(&first);
        ASSERT_TRUE(manager->RegisterTracker(tracker.get()));
        manager->trackEvent("level_start");
        EXPECT_EQ(first, 1);
    }
    // Destroyed: the manager must not call it (the sanitizer build catches a use after free).
    manager->trackEvent("level_start");
    manager->trackLevel("BattleStart", "1");
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(manager->_dataTrackers.empty());
    // Its class is free again.
    CountingTracker replacement(&second);
    ASSERT_TRUE(manager->RegisterTracker(&replacement));
    manager->trackEvent("level_start");
    EXPECT_EQ(second, 1);
    // A shared tracker stays alive with the manager.
    auto* owned = new CountingTracker(&first);
    EXPECT_FALSE(manager->RegisterTracker(std::shared_ptr<DataTracker>(owned))) << "one tracker per class";
}

// Fails every call, like a tracker whose platform SDK throws.
struct ThrowingTracker : DataTracker {
    void init(const std::string&) override {}
    void trackEvent(const std::string&, const std::string&, const TrackParameters&) override
    {
        throw std::runtime_error("sdk down");
    }
    void trackLevel(const std::string&, const std::string&) override { throw std::runtime_error("sdk down"); }
};

TEST_F(Reports, AThrowingTrackerIsLoggedAndTheOthersStillHearEveryEvent)
{
    auto* manager = DataTrackingManager::Instance();
    ThrowingTracker failing;
    int heard = 0;
    CountingTracker counting(&heard);
    ASSERT_TRUE(manager->RegisterTracker(&failing));
    ASSERT_TRUE(manager->RegisterTracker(&counting));
    manager->trackEvent("level_start");
    manager->trackLevel("BattleStart", "1");
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(LogCount("tracker failed: sdk down"), 1);
    EXPECT_EQ(LogCount("trackLevel failed: sdk down"), 1);
}

}  // namespace
}  // namespace services_test
