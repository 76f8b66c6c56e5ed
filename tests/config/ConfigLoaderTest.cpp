/*
 * Drives the config loader through complete loads against scripted, real, unreachable and
 * misbehaving servers, and counts what it announces. Start registers callbacks that fill loaded_,
 * remote_ and failed_, and the tests then step frames until the awaited entry appears. A load
 * announces one config for use, from the packed copy if the first fetch fails, and announces the
 * remote copy when it arrives. The loader is one shared instance with static settings, so a test
 * that changes these settings has to put them back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/GameObject.h"
#include "support/MisbehavingServer.h"
#include "support/ScriptedServer.h"
#include "support/ServerProcess.h"
#include "support/ServicesFixture.h"

namespace services_test {
namespace {

using TovrelGames::Config::ConfigManager;
using TovrelGames::Config::GameConfigHelper;

// The packed record has a cpLevelInterval of 2 and these have 7 and 8, so that number alone tells
// a test where a config came from.
const char* kRemoteDoc = R"({"configs":[{"userLabel":"UserA","labelRatio":50,"isOpenRob":true,"cpLevelInterval":7},
                                        {"userLabel":"UserB","labelRatio":50,"isOpenRob":true,"cpLevelInterval":8}]})";

// A host component and counters for the loader's three callbacks.
class ConfigLoader : public ServicesTest {
protected:
    // Has no behaviour of its own; the loader runs its routines on it, which lets a test stop them
    // through host_.
    struct Host : engine::Component {};

    // The callbacks append or count and do not overwrite, so a test can see a config announced
    // twice as well as one that is missing. They capture this fixture, so they are valid only as
    // long as it lives.
    void Start(const std::string& url)
    {
        host_ = engine::GameObject::Create("ConfigHost")->AddComponent<Host>();
        manager().Init(
            host_, url, [this](std::shared_ptr<PuzzleConfig> c) { loaded_.push_back(c); }, [this] { ++failed_; },
            nullptr, [this](std::shared_ptr<PuzzleConfig> c) { remote_.push_back(c); });
    }
    static ConfigManager<PuzzleConfig>& manager() { return ConfigManager<PuzzleConfig>::Instance(); }

    Host* host_ = nullptr;
    std::vector<std::shared_ptr<PuzzleConfig>> loaded_, remote_;
    int failed_ = 0;
};

TEST_F(ConfigLoader, PackedCopyFirstThenTheRemoteOneOnALaterRetry)
{
    ScriptedServer server(kRemoteDoc);
    server.Script({{503, "busy"}, {500, ""}, {200, ""}, {404, "missing"}});  // first pass + two retries fail
    Start(server.ConfigUrl());

    ASSERT_TRUE(StepUntil([&] { return !remote_.empty(); }));
    ASSERT_EQ(loaded_.size(), 1u);
    EXPECT_EQ(loaded_[0]->cpLevelInterval, 2) << "the first record is the packed one";
    ASSERT_EQ(remote_.size(), 1u);
    // No label is stored, so either remote record may be drawn and the value is 7 or 8.
    EXPECT_GE(remote_[0]->cpLevelInterval, 7);
    EXPECT_EQ(manager().GetConfig(), remote_[0]);
    EXPECT_EQ(GameConfigHelper::GetRemoteConfig<PuzzleConfig>(), remote_[0]);
    // Four scripted failures and the one request that got the document. The empty 200 reply is
    // among the failures, yet failed_ stays 0, because that counter is for documents that do not
    // parse.
    EXPECT_EQ(server.ConfigRequests(), 5);
    EXPECT_EQ(failed_, 0);

    // A long idle stretch gives a late retry or a repeated callback time to show up.
    StepFrames(600);
    EXPECT_EQ(loaded_.size(), 1u);
    EXPECT_EQ(remote_.size(), 1u);
    EXPECT_EQ(server.ConfigRequests(), 5) << "no fetch after the remote copy arrived";
}

TEST_F(ConfigLoader, RemoteFirstAnnouncesBothOnceAndStoresTheLabel)
{
    mahjong::testing::ServerProcess server;
    ASSERT_TRUE(server.Start(Path("server.db"))) << server.Error();
    // Stored before the load, so the record is fixed and not drawn.
    engine::Preferences::SetString("userLabel", "UserB");
    Start(server.BaseUrl() + "/config/{0}?t={1}");
    ASSERT_TRUE(StepUntil([&] { return GameConfigHelper::IsRemoteConfigLoaded(); }));
    ASSERT_EQ(loaded_.size(), 1u);
    ASSERT_EQ(remote_.size(), 1u);
    // Both callbacks get the same object: a remote copy that arrives first is also the config put
    // to use.
    EXPECT_EQ(loaded_[0], remote_[0]);
    EXPECT_EQ(remote_[0]->userLabel, "UserB");
    EXPECT_TRUE(remote_[0]->isOpenRedEnvelope);
    ASSERT_FALSE(remote_[0]->serverURL.empty());
    EXPECT_EQ(remote_[0]->serverURL[0].urls.at(0), server.BaseUrl());
    EXPECT_EQ(engine::Preferences::GetString("userLabel"), "UserB");
}

TEST_F(ConfigLoader, NewInstallDrawsItsLabelAndKeepsIt)
{
    ScriptedServer server(kRemoteDoc);
    Start(server.ConfigUrl());
    ASSERT_TRUE(StepUntil([&] { return !remote_.empty(); }));
    const std::string drawn = engine::Preferences::GetString("userLabel");
    EXPECT_TRUE(drawn == "UserA" || drawn == "UserB") << drawn;
    EXPECT_EQ(remote_[0]->userLabel, drawn);
}

TEST_F(ConfigLoader, ServerDownUsesThePackedCopyAndKeepsTrying)
{
    Start("http://127.0.0.1:1/config/{0}?t={1}");
    ASSERT_TRUE(StepUntil([&] { return !loaded_.empty(); }));
    // Looking for the text at position 0 only is a prefix test, so the check holds whichever
    // "User" label was drawn.
    EXPECT_EQ(loaded_[0]->userLabel.rfind("User", 0), 0u);
    EXPECT_TRUE(manager().configLoaded);
    EXPECT_FALSE(manager().remoteLoaded);
    StepFrames(300);
    EXPECT_TRUE(remote_.empty());
    EXPECT_FALSE(GameConfigHelper::IsRemoteConfigLoaded());
    EXPECT_EQ(engine::Preferences::GetString("userLabel"), loaded_[0]->userLabel);
}

TEST_F(ConfigLoader, SlowServerNeverBlocksTheFrameLoop)
{
    ScriptedServer server(kRemoteDoc);
    // The hold is set before the loader starts, so that its first request is already caught by it.
    server.Hold();
    Start(server.ConfigUrl());
    ASSERT_TRUE(StepUntil([&] { return server.Holding(); }, 600));
    StepFrames(120);  // would hang (until the 10 s hold ends) if a frame waited for the reply
    EXPECT_TRUE(server.Holding());
    // A pending reply is not a failure yet, so the packed copy is not announced either.
    EXPECT_FALSE(manager().configLoaded);
    EXPECT_TRUE(loaded_.empty());
    server.Release();
    ASSERT_TRUE(StepUntil([&] { return !remote_.empty(); }));
    EXPECT_EQ(loaded_.size(), 1u);
}

struct GarbageCase {
    const char* name;
    const char* body;
};
class GarbageReply : public ConfigLoader, public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(GarbageReply, CountsAsAFailedFetchPackedCopyServesAndRetriesGoOn)
{
    ScriptedServer server(kRemoteDoc);
    // The first bad reply makes the loader fall back to the packed copy and the second spoils a
    // retry. Requests after these two get the valid document, so failed_ ends at exactly 2.
    server.Script({{200, GetParam().body}, {200, GetParam().body}});
    Start(server.ConfigUrl());
    ASSERT_TRUE(StepUntil([&] { return !remote_.empty(); }));
    EXPECT_EQ(failed_, 2) << "each document that does not parse fires the failure callback";
    ASSERT_EQ(loaded_.size(), 1u);
    EXPECT_EQ(loaded_[0]->cpLevelInterval, 2) << "packed";
    EXPECT_GE(remote_.at(0)->cpLevelInterval, 7) << "remote";
}

// The bodies fail at different stages: one is not JSON, one has no record, one holds a string
// where a number belongs, and one stops before its brackets close. GoogleTest builds test names
// from the name field, so it must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Replies, GarbageReply,
                         ::testing::Values(GarbageCase{"html", "<html><body>portal</body></html>"},
                                           GarbageCase{"empty_configs", R"({"configs":[]})"},
                                           GarbageCase{"wrong_type", R"({"configs":[{"labelRatio":"fifty"}]})"},
                                           GarbageCase{"truncated", R"({"configs":[{"userLabel":"UserA")"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigLoader, WithoutAPackedCopyTheWholeSequenceRetries)
{
    // With this as the only resource root there is no packed config to find, so both sources fail.
    engine::Resources::SetRoots({Path("no-assets")});
    Start("http://127.0.0.1:1/config/{0}?t={1}");
    // Two failures are awaited because a single one would not show that the sequence starts again.
    ASSERT_TRUE(StepUntil([&] { return failed_ >= 2; }, 2000));
    EXPECT_TRUE(loaded_.empty());
    EXPECT_FALSE(manager().configLoaded);
    EXPECT_EQ(manager().GetConfig()->userLabel, "UserA") << "defaults while nothing is chosen";
    // Until a config is chosen, each call returns a new default object, so callers cannot rely on
    // getting the same pointer twice.
    EXPECT_NE(manager().GetConfig(), manager().GetConfig());
}

TEST_F(ConfigLoader, ThrowingSubscriberIsLoggedAndTheSequenceGoesOn)
{
    ScriptedServer server(kRemoteDoc);
    // The exception must not leave the event: the fixture's own callbacks and the remote step
    // still have to run after it.
    manager().OnConfigLoadedEvent.Add([](std::shared_ptr<PuzzleConfig>) { throw std::runtime_error("boom"); });
    Start(server.ConfigUrl());
    ASSERT_TRUE(StepUntil([&] { return GameConfigHelper::IsRemoteConfigLoaded(); }));
    EXPECT_EQ(loaded_.size(), 1u);
    EXPECT_EQ(remote_.size(), 1u);
    EXPECT_GE(LogCount("boom"), 1);
}

// Servers that never finish or flood: each fetch fails within its limits, the packed copy
// serves, the remote copy is asked again, and the log stays short.
class MisbehavingConfigServer : public ConfigLoader {
protected:
    void SetUp() override
    {
        ConfigLoader::SetUp();
        // Static, so the short limit would carry over into later tests; TearDown sets it back to
        // 5000.
        ConfigManager<PuzzleConfig>::fetchTimeoutMs = 400;
        logId_ = engine::Log::Subscribe([this](const std::string& c, const std::string&, engine::LogType) {
            // Log lines can come from worker threads as well as from the frame loop, so the
            // maximum is guarded.
            std::lock_guard lock(mutex_);
            longestLine_ = std::max(longestLine_, c.size());
        });
    }
    // The log callback writes to members of this fixture, so it goes first. The parse hook may
    // refer to locals of a test that has already returned, so it must not stay set.
    void TearDown() override
    {
        engine::Log::Unsubscribe(logId_);
        ConfigManager<PuzzleConfig>::fetchTimeoutMs = 5000;
        ConfigManager<PuzzleConfig>::onParseForTests = nullptr;
        ConfigLoader::TearDown();
    }
    size_t LongestLine()
    {
        std::lock_guard lock(mutex_);
        return longestLine_;
    }
    int logId_ = 0;
    std::mutex mutex_;
    size_t longestLine_ = 0;
};

TEST_F(MisbehavingConfigServer, EveryFetchFailsInTimeAndThePackedCopyServes)
{
    using Mode = testsupport::MisbehavingServer::Mode;
    const struct {
        const char* name;
        Mode mode;
        size_t bytes;
    } cases[] = {
        {"accepts and never answers", Mode::Silent, 0},
        {"one byte a second", Mode::Trickle, 0},
        {"64 MiB reply", Mode::Huge, size_t{64} << 20},
        {"10 MB nested reply", Mode::Nested, 10'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::MisbehavingServer server(c.mode, c.bytes);
        // The cases share one fixture, so an entry left from the case before would end the wait
        // below at once.
        loaded_.clear();
        Start(server.BaseUrl() + "/config/{0}?t={1}");
        ASSERT_TRUE(StepUntil([&] { return !loaded_.empty(); }, 6000));
        EXPECT_EQ(loaded_[0]->cpLevelInterval, 2) << "the packed copy";
        EXPECT_TRUE(manager().configLoaded);
        EXPECT_FALSE(manager().remoteLoaded);
        // The first connection is the failed fetch, so a second one proves a retry after the
        // packed copy was taken.
        ASSERT_TRUE(StepUntil([&] { return server.Connections() >= 2; }, 6000)) << "the remote copy is asked again";
        EXPECT_LT(LongestLine(), 4096u) << "replies are logged as a short prefix";
        // The server offers 64 MiB, and fewer than 32 MiB may leave it before the loader gives up.
        if (c.mode == Mode::Huge) EXPECT_LT(server.BytesSent(), size_t{32} << 20) << "a flood is not downloaded whole";
        // The order matters: stopped routines queue no new work, the pool then finishes what is
        // running, and only after that is the shared state reset. The server of this case is
        // destroyed last, at the end of the loop body.
        host_->StopAllRoutines();
        engine::ThreadPool::WaitIdle();
        ResetAll();
    }
}

TEST_F(MisbehavingConfigServer, DocumentsAreParsedOffTheFrameLoop)
{
    const auto frameThread = std::this_thread::get_id();
    // Atomic because the hook may run on a worker while this thread steps frames.
    std::atomic<int> onFrameThread{0}, elsewhere{0};
    ConfigManager<PuzzleConfig>::onParseForTests = [&] {
        (std::this_thread::get_id() == frameThread ? onFrameThread : elsewhere)++;
    };
    ScriptedServer server(kRemoteDoc);
    Start(server.ConfigUrl());
    ASSERT_TRUE(StepUntil([&] { return !remote_.empty(); }));
    EXPECT_EQ(onFrameThread, 0);
    EXPECT_GE(elsewhere, 1);
    EXPECT_EQ(remote_[0]->cpLevelInterval >= 7, true);
}

}  // namespace
}  // namespace services_test
