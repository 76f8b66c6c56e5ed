#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/MisbehavingServer.h"

using nlohmann::json;
using testsupport::ChildProcess;

namespace {

// Runs the real game binary headless against a fresh data folder.
class DriverProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataDir =
            std::filesystem::temp_directory_path() / ("mahjong_e2e_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    bool Launch(ChildProcess& p)
    {
        return p.Start({std::string(MAHJONG_BIN_DIR) + "/mahjong", "--headless", "--data-dir", dataDir.string(),
                        "--seed", "1", "--clock", "2026-12-23T10:00:00"});
    }
    static json Parse(const std::string& line)
    {
        json j = json::parse(line, nullptr, false);
        return j.is_discarded() ? json{{"ok", false}, {"error", "no answer: '" + line + "'"}} : j;
    }
    std::filesystem::path dataDir;
};

TEST_F(DriverProcessTest, PreferenceSurvivesAKilledProcess)
{
    {
        ChildProcess first;
        ASSERT_TRUE(Launch(first));
        json set = Parse(first.Ask("pref set int HINT 7"));
        ASSERT_TRUE(set["ok"]) << set.dump();
        first.Kill();  // no orderly shutdown: killed right after its answer
    }
    ChildProcess second;
    ASSERT_TRUE(Launch(second));
    json got = Parse(second.Ask("pref get HINT"));
    EXPECT_EQ(got["value"], 7) << got.dump();
    EXPECT_TRUE(Parse(second.Ask("quit"))["ok"]);
    EXPECT_EQ(second.Wait(), 0) << second.ErrorLog();
}

TEST_F(DriverProcessTest, QuitDoesNotWaitOnAServerThatNeverAnswers)
{
    testsupport::MisbehavingServer server(testsupport::MisbehavingServer::Mode::Silent);
    ChildProcess p;
    ASSERT_TRUE(p.Start({std::string(MAHJONG_BIN_DIR) + "/mahjong", "--headless", "--data-dir", dataDir.string(),
                         "--seed", "1", "--clock", "2026-12-23T10:00:00", "--server", server.BaseUrl()}));
    // The configuration fetch is under way and its server keeps it waiting.
    for (int i = 0; i < 200 && server.Connections() == 0; ++i) Parse(p.Ask("wait 0.1"));
    ASSERT_GE(server.Connections(), 1);
    EXPECT_TRUE(Parse(p.Ask("quit"))["ok"]);
    // Without a bound on the transfer the game never exits; the guard only keeps the suite going.
    EXPECT_EQ(p.WaitFor(30000), 0) << p.ErrorLog();
}

TEST_F(DriverProcessTest, ScriptAnswersEveryLineAndErrorsChangeNothing)
{
    ChildProcess p;
    ASSERT_TRUE(Launch(p));
    json before = Parse(p.Ask("wait 0"));
    json bad = Parse(p.Ask("press Nothing.OnClick"));
    EXPECT_FALSE(bad["ok"]);
    EXPECT_EQ(bad["error"], "no button with label 'Nothing.OnClick'");
    json waited = Parse(p.Ask("wait 1"));
    EXPECT_NEAR(waited["time"].get<double>() - before["time"].get<double>(), 1.0, 1e-3);
    EXPECT_FALSE(Parse(p.Ask("garbage in"))["ok"]);
    // A blank line is answered too, and text that is not UTF-8 is refused with a plain reason.
    json blank = Parse(p.Ask(""));
    EXPECT_FALSE(blank["ok"]);
    EXPECT_EQ(blank["error"], "empty command");
    json bytes = Parse(p.Ask("pref set string Name A\xff\xfe"));
    EXPECT_FALSE(bytes["ok"]);
    EXPECT_EQ(bytes["error"], "VALUE is not valid UTF-8 text; nothing was stored");
    EXPECT_FALSE(Parse(p.Ask("pref get Name"))["exists"]);
    EXPECT_FALSE(Parse(p.Ask("pref set int K\xc0\xaf 1"))["ok"]) << "nor a key";
    EXPECT_TRUE(Parse(p.Ask("pref set string Name 你好"))["ok"]);
    p.CloseInput();
    EXPECT_EQ(p.Wait(), 0) << p.ErrorLog();
}

}  // namespace
