/*
 * Drives the plugin wrappers and checks what they leave in the AndroidBridge call log, where an
 * entry carries the class, member, arguments and target of a call. The last test follows a
 * foreground notification instead: the engine regains focus, the listener is called on another
 * thread, and the work it enqueues runs on the main thread at the next Step. Checks on the size of
 * the log rely on the test starting with an empty one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "common/EngineFixture.h"
#include "common/FirebasePlugin.h"
#include "common/MyApplication.h"
#include "common/RangersAppLogPlugin.h"
#include "common/WebViewPlugin.h"

namespace {

// Turns the log into text so that a whole sequence, order included, is compared in one assertion.
std::vector<std::string> Described()
{
    std::vector<std::string> out;
    for (auto& c : AndroidBridge::Calls()) out.push_back(c.Describe());
    return out;
}

class AndroidBridgeTest : public EngineFixture {};

TEST_F(AndroidBridgeTest, PluginCallsAreRecordedInOrder)
{
    // This one line leaves two entries: the static getInstance, then ShowComment on the object it
    // answered.
    WebViewPlugin::getInstance().ShowComment();
    RangersAppLogPlugin::Init("20001", "default");
    RangersAppLogPlugin::setEnableLog(true);
    RangersAppLogPlugin::setEnablePlay(true);
    FirebasePlugin::setUserProperty("B", "UserABTag");
    FirebasePlugin::logEvent("level_Win", std::string("{\"level\": \"3\"}"));
    FirebasePlugin::logEvent("EnterGame", std::nullopt);

    // Describe puts strings in quotes without escaping quotes inside them, prints booleans bare
    // and shows an absent optional as null.
    EXPECT_EQ(Described(), (std::vector<std::string>{
                               "cn.tovrel.game.android.WebViewPlugin.getInstance()",
                               "cn.tovrel.game.android.WebViewPlugin.ShowComment()",
                               "cn.tovrel.plugin.RangersAppLogPlugin.Init(\"20001\", \"default\")",
                               "cn.tovrel.plugin.RangersAppLogPlugin.setEnableLog(true)",
                               "cn.tovrel.plugin.RangersAppLogPlugin.setEnablePlay(true)",
                               "cn.tovrel.plugin.FirebasePlugin.setUserProperty(\"B\", \"UserABTag\")",
                               "cn.tovrel.plugin.FirebasePlugin.logEvent(\"level_Win\", \"{\"level\": \"3\"}\")",
                               "cn.tovrel.plugin.FirebasePlugin.logEvent(\"EnterGame\", null)",
                           }));
    auto calls = AndroidBridge::Calls();
    EXPECT_TRUE(calls[0].isStatic);
    EXPECT_FALSE(calls[1].isStatic);

    // The prompt is asked of the very object getInstance answered.
    WebViewPlugin plugin = WebViewPlugin::getInstance();
    plugin.ShowComment();
    EXPECT_EQ(AndroidBridge::Calls().back().target, plugin.handle().id);
}

TEST_F(AndroidBridgeTest, RangersAppLogKeepsOneClassHandle)
{
    // Kept as a reference, so that the address can be compared after further calls; a handle
    // rebuilt elsewhere would show up.
    const BridgeHandle& first = RangersAppLogPlugin::ClassHandle();
    RangersAppLogPlugin::logEvent("e", "{}");
    RangersAppLogPlugin::setUserUniqueID("id");
    EXPECT_EQ(&RangersAppLogPlugin::ClassHandle(), &first);
    EXPECT_EQ(RangersAppLogPlugin::ClassHandle().id, first.id);
    EXPECT_EQ(first.className, RangersAppLogPlugin::ClassName);
}

TEST_F(AndroidBridgeTest, FirebaseInitPassesTheActivity)
{
    FirebasePlugin::init();
    auto calls = AndroidBridge::Calls();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 1u);
    // std::get throws if the argument is not a handle, so passing the activity in another form
    // fails here too.
    EXPECT_EQ(std::get<BridgeHandle>(calls[0].args[0]).className, "android.app.Activity");
}

// Forwards the platform's notification to the main thread, as the game's listener does.
class ForwardingListener : public ApplicationStateListener {
public:
    // Atomic because the platform thread writes these two while the test thread reads them.
    std::atomic<int> platformCalls{0};
    std::atomic<bool> onPlatformThread{false};
    // Needs no lock: it is filled by the queued action, which runs on the main thread, where the
    // test also reads it.
    std::vector<std::thread::id> mainRuns;
    // Taken at construction, so the listener has to be built on the main thread.
    std::thread::id mainThread = std::this_thread::get_id();
    void onForeground() override
    {
        ++platformCalls;
        onPlatformThread = std::this_thread::get_id() != mainThread;
        // The action holds a plain this pointer, so the listener must still be alive when the
        // queue is drained.
        TovrelGames::Thread::MainThreadDispatcher::Enqueue([this] { mainRuns.push_back(std::this_thread::get_id()); });
    }
};

TEST_F(AndroidBridgeTest, ForegroundArrivesOnAPlatformThreadAfterFocusComesBack)
{
    auto listener = std::make_shared<ForwardingListener>();
    MyApplication::setStateListener(listener);
    auto calls = AndroidBridge::Calls();
    ASSERT_EQ(calls.size(), 1u);
    // rfind from position 0 is a prefix test; the handle number after the # is left open.
    EXPECT_EQ(
        calls[0].Describe().rfind(
            "cn.tovrel.game.android.MyApplication.setStateListener(<cn.tovrel.game.android.ApplicationStateListener#",
            0),
        0u);
    engine::Engine::Step(1 / 60.f);

    engine::Engine::SetFocus(false);
    // Waiting matters for a check of zero as well, since a late call would otherwise go unnoticed.
    ForegroundWatcher::WaitForPlatformThread();
    EXPECT_EQ(listener->platformCalls, 0);

    engine::Engine::SetFocus(true);
    ForegroundWatcher::WaitForPlatformThread();
    EXPECT_EQ(listener->platformCalls, 1);
    EXPECT_TRUE(listener->onPlatformThread);
    // The platform thread has queued the action but not run it; the next Step does that.
    EXPECT_TRUE(listener->mainRuns.empty());
    engine::Engine::Step(1 / 60.f);
    ASSERT_EQ(listener->mainRuns.size(), 1u);
    EXPECT_EQ(listener->mainRuns[0], std::this_thread::get_id());

    // Losing and regaining focus with no frame in between still counts as one more return, which
    // makes two.
    engine::Engine::SetFocus(false);
    engine::Engine::SetFocus(true);
    ForegroundWatcher::WaitForPlatformThread();
    EXPECT_EQ(listener->platformCalls, 2);
}

}  // namespace
