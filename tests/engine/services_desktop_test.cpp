// The desktop side of the engine: the system language read from the locale variables, and links
// handed to the desktop's xdg-open.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "engine/BrowserOpener.h"
#include "engine/Engine.h"
#include "support/EngineRoot.h"

using namespace engine;

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
public:
    void Set(const char* name, const char* value)
    {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(SystemLanguage, FollowsTheLocaleVariablesInGettextOrder)
{
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "en_US.UTF-8", "English"},
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", "ChineseSimplified"},
        {nullptr, nullptr, nullptr, "zh_TW.UTF-8", "ChineseTraditional"},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "Japanese"},
        {nullptr, nullptr, nullptr, "C.UTF-8", "English"},  // no language chosen
        {nullptr, nullptr, nullptr, nullptr, "English"},
        {nullptr, "zh_CN.UTF-8", nullptr, "en_US.UTF-8", "ChineseSimplified"},        // LC_ALL over LANG
        {nullptr, nullptr, "zh_CN.UTF-8", "en_US.UTF-8", "ChineseSimplified"},        // LC_MESSAGES over LANG
        {"zh_CN:en_US", "en_US.UTF-8", nullptr, "en_US.UTF-8", "ChineseSimplified"},  // LANGUAGE first
        {"en_GB:zh_CN", nullptr, nullptr, "zh_CN.UTF-8", "English"},
        {"", nullptr, nullptr, "zh_CN.UTF-8", "ChineseSimplified"},  // an empty list is no choice
        {"C", "POSIX", nullptr, "zh_CN.UTF-8", "ChineseSimplified"},
    };
    for (const Case& c : cases) {
        ScopedEnv env;
        env.Set("LANGUAGE", c.language);
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_MESSAGES", c.lcMessages);
        env.Set("LANG", c.lang);
        Application::SetSystemLanguage("");
        EXPECT_EQ(Application::systemLanguage(), c.expected)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
            << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(BrowserOpener, TakesOnlyWhatReadsAsALink)
{
    struct Case {
        const char* url;
        bool link;
    };
    const Case cases[] = {
        {"https://www.tovrel.com/mahjong/privacy.html", true},
        {"market://details?id=com.tovrel.mahjong", true},
        {"mailto:play@tovrel.com", true},
        {"", false},
        {"www.tovrel.com", false},  // no scheme
        {"--help", false},          // would read as an option of xdg-open
        {"-x:y", false},
        {"1http://x", false},
        {"https://x/\nrm", false},  // control characters
        {"https:", false},
    };
    for (const Case& c : cases) EXPECT_EQ(BrowserOpener::LooksLikeUrl(c.url), c.link) << c.url;
}

// A PATH holding only a stand-in xdg-open that writes its arguments to a file and exits with
// a chosen status.
class FakeXdgOpen : public EngineRoot {
protected:
    void SetUp() override
    {
        EngineRoot::SetUp();
        dir_ =
            std::filesystem::temp_directory_path() / ("mahjong-xdg-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        env_.Set("PATH", dir_.c_str());
        Application::SetUrlFailureHandler([this](const std::string& url) { failed_.push_back(url); });
    }
    void TearDown() override
    {
        Application::SetUrlFailureHandler(nullptr);
        EngineRoot::TearDown();
        std::filesystem::remove_all(dir_);
    }
    void Install(int status)
    {
        const auto script = dir_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                              << (dir_ / "args").string() << "\nexit " << status << "\n";
        chmod(script.c_str(), 0755);
    }
    std::string Args() const
    {
        std::ifstream f(dir_ / "args");
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    // Steps frames until the stand-in has written its arguments and, when `failure`, until the
    // failure has come through (the watcher thread reports it); false when it never does.
    bool WaitFor(bool failure)
    {
        for (int i = 0; i < 500; ++i) {
            Engine::Step(1 / 60.f);
            if (!Args().empty() && (!failure || !failed_.empty())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::filesystem::path dir_;
    ScopedEnv env_;
    std::vector<std::string> failed_;
};

TEST_F(FakeXdgOpen, HandsTheLinkOverAsOneArgumentWithoutAShell)
{
    Install(0);
    const std::string url = "https://www.tovrel.com/a b?x=1;touch pwned&y=$(id)";
    ASSERT_TRUE(BrowserOpener::Open(url));
    ASSERT_TRUE(WaitFor(false));
    EXPECT_EQ(Args(), url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
    // Give the watcher time to see the exit, then a few frames: nothing is reported.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Engine::StepFrames(3);
    EXPECT_TRUE(failed_.empty());
}

TEST_F(FakeXdgOpen, ANonZeroExitIsReportedOnTheMainThread)
{
    Install(3);  // xdg-open: no program for this kind of link
    ASSERT_TRUE(BrowserOpener::Open("market://details?id=com.tovrel.mahjong"));
    ASSERT_TRUE(WaitFor(true));
    ASSERT_EQ(failed_.size(), 1u);
    EXPECT_EQ(failed_[0], "market://details?id=com.tovrel.mahjong");
}

TEST_F(FakeXdgOpen, NoXdgOpenOrNoLinkFailsAtOnce)
{
    EXPECT_FALSE(BrowserOpener::Open("https://www.tovrel.com/"));  // nothing on PATH
    Install(0);
    EXPECT_FALSE(BrowserOpener::Open("--version"));
    EXPECT_TRUE(Args().empty());
    // Through the application: the failure handler hears of it at once.
    Application::SetUrlOpener(BrowserOpener::Open);
    EXPECT_FALSE(Application::OpenURL(""));
    Application::SetUrlOpener(nullptr);
    ASSERT_EQ(failed_.size(), 1u);
    EXPECT_EQ(failed_[0], "");
}

}  // namespace
