// The game as a Linux desktop meets it: its command line, its launcher in the system language,
// and an installed copy that finds its resources beside itself.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/App.h"
#include "app/Options.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs a shell command line with standard output and error kept apart.
Outcome Shell(const std::string& command, const fs::path& scratch)
{
    const fs::path err = scratch / "stderr.txt";
    Outcome r;
    FILE* p = popen((command + " 2>" + err.string()).c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream f(err);
    r.err.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return r;
}

class DesktopProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch_ = fs::temp_directory_path() / ("mahjong_desktop_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
    }
    void TearDown() override { fs::remove_all(scratch_); }
    static std::string Game() { return std::string(MAHJONG_BIN_DIR) + "/mahjong"; }
    // Asks a fresh headless game under `env` (e.g. "LANG=zh_CN.UTF-8") for the text at `path`.
    std::string LauncherText(const std::string& program, const std::string& env, const std::string& path)
    {
        const fs::path script = scratch_ / "commands.txt";
        std::ofstream(script) << "text " << path << "\n";
        Outcome r = Shell("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u MAHJONG_ASSETS " + env + " " + program +
                              " --headless --seed 7 --data-dir " + (scratch_ / "data").string() + " --script " +
                              script.string(),
                          scratch_);
        json answer = json::parse(r.out, nullptr, false);
        if (answer.is_discarded() || !answer.value("ok", false)) return "<" + r.out + r.err.substr(0, 2000) + ">";
        return answer["text"];
    }
    fs::path scratch_;
};

TEST_F(DesktopProcessTest, HelpVersionAndBadArguments)
{
    struct Case {
        const char* args;
        int status;
        const char* out;  // expected at the start of standard output ("" = nothing)
        const char* err;  // expected within standard error ("" = nothing)
    };
    const Case cases[] = {
        {"--help", 0, "usage: mahjong", ""},
        {"-h", 0, "usage: mahjong", ""},
        {"--version", 0, "Mahjong Garden 1.0.0\n", ""},
        {"--bogus", 2, "", "mahjong: unknown option '--bogus'\nusage: mahjong"},
        {"stray", 2, "", "mahjong: unexpected argument 'stray'\nusage: mahjong"},
        {"--seed", 2, "", "mahjong: --seed needs a value\nusage: mahjong"},
        {"--frames 0", 2, "", "--frames needs a positive whole number"},
    };
    for (const Case& c : cases) {
        Outcome r = Shell(Game() + " " + c.args, scratch_);
        EXPECT_EQ(r.status, c.status) << c.args;
        if (*c.out) {
            EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << c.args << ": " << r.out;
        } else {
            EXPECT_EQ(r.out, "") << c.args;
        }
        if (*c.err) {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << ": " << r.err;
        }
    }
    // The usage names every option the game takes.
    Outcome help = Shell(Game() + " --help", scratch_);
    for (const char* option : {"--headless", "--gallery", "--script", "--data-dir", "--seed", "--clock", "--server",
                               "--frames", "--level", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST_F(DesktopProcessTest, LauncherTextsFollowTheSystemLanguage)
{
    struct Case {
        const char* env;
        const char* play;
        const char* agree;
    };
    const Case cases[] = {
        {"LANG=en_US.UTF-8", "PLAY", "I agree to the"},
        {"LANG=zh_CN.UTF-8", "开始游戏", "我已阅读并同意"},
        {"LANG=en_US.UTF-8 LC_ALL=zh_CN.UTF-8", "开始游戏", "我已阅读并同意"},
        {"LANG=zh_CN.UTF-8 LANGUAGE=en_GB:en", "PLAY", "I agree to the"},
        {"LANG=C.UTF-8", "PLAY", "I agree to the"},
    };
    for (const Case& c : cases) {
        fs::remove_all(scratch_ / "data");
        EXPECT_EQ(LauncherText(Game(), c.env, "HomeCanvas/Play/Caption"), c.play) << c.env;
        fs::remove_all(scratch_ / "data");
        EXPECT_EQ(LauncherText(Game(), c.env, "HomeCanvas/PrivacyRow/Agree"), c.agree) << c.env;
    }
}

TEST(InstalledAssetDir, IsShareMahjongBesideTheProgramsBinFolderWhenItHoldsTheGame)
{
    const fs::path prefix = fs::temp_directory_path() / ("mahjong_prefix_" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    fs::create_directories(prefix / "bin");
    EXPECT_EQ(app::InstalledAssetDir((prefix / "bin" / "mahjong").string()), "");  // no share folder
    fs::create_directories(prefix / "share" / "mahjong" / "Configs");
    EXPECT_EQ(app::InstalledAssetDir((prefix / "bin" / "mahjong").string()), "");  // not the game's
    std::ofstream(prefix / "share" / "mahjong" / "Configs" / "AppConfig.json") << "{}";
    EXPECT_EQ(app::InstalledAssetDir((prefix / "bin" / "mahjong").string()), (prefix / "share" / "mahjong").string());
    fs::remove_all(prefix);
}

// `cmake --install` of this build into a fresh prefix: the files a desktop and a packager look
// for are in their places, and the installed game runs from there on its own resources.
TEST_F(DesktopProcessTest, InstalledGameStartsFromItsPrefix)
{
    const fs::path prefix = scratch_ / "prefix";
    Outcome install =
        Shell("cmake --install " + std::string(MAHJONG_BIN_DIR) + " --prefix " + prefix.string(), scratch_);
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    for (const char* file :
         {"bin/mahjong", "bin/mahjong-server", "share/mahjong/Configs/AppConfig.json", "share/mahjong/Lang/cn.json",
          "share/mahjong/Level/1-10", "share/mahjong/Sounds/Click.wav", "share/mahjong/Tiles/0/0.png",
          "share/mahjong/Backgrounds/0.png", "share/mahjong/server/game_config.json",
          "share/applications/com.tovrel.mahjong.desktop", "share/metainfo/com.tovrel.mahjong.metainfo.xml",
          "share/icons/hicolor/48x48/apps/com.tovrel.mahjong.png",
          "share/icons/hicolor/256x256/apps/com.tovrel.mahjong.png"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    EXPECT_FALSE(fs::exists(prefix / "share/mahjong/.stamps"));

    // The desktop entry starts the installed program by name (found on PATH) with its icon.
    std::ifstream entryFile(prefix / "share/applications/com.tovrel.mahjong.desktop");
    std::string entry((std::istreambuf_iterator<char>(entryFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(entry.find("\nExec=mahjong\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=com.tovrel.mahjong\n"), std::string::npos);
    if (Shell("command -v desktop-file-validate", scratch_).status == 0) {
        Outcome v = Shell(
            "desktop-file-validate " + (prefix / "share/applications/com.tovrel.mahjong.desktop").string(), scratch_);
        EXPECT_EQ(v.status, 0) << v.out << v.err;
    }
    if (Shell("command -v appstreamcli", scratch_).status == 0) {
        Outcome v = Shell(
            "appstreamcli validate --no-net " + (prefix / "share/metainfo/com.tovrel.mahjong.metainfo.xml").string(),
            scratch_);
        EXPECT_EQ(v.status, 0) << v.out << v.err;
    }

    // Run as the desktop would: the program on PATH, from another folder, with the source tree's
    // folders out of reach so only the installed resources can serve.
    const std::string installed = (prefix / "bin" / "mahjong").string();
    const fs::path elsewhere = scratch_ / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path script = scratch_ / "start.txt";
    std::ofstream(script) << "screens\ntap HomeCanvas/PrivacyRow/PrivacyPolicy\npress HomeScene.PerformTransition\n"
                             "wait 3\nscreens\n";
    Outcome run = Shell("cd " + elsewhere.string() + " && env -u MAHJONG_ASSETS LANG=en_US.UTF-8 PATH=" +
                            (prefix / "bin").string() + ":/usr/bin:/bin mahjong --headless --seed 7 --data-dir " +
                            (scratch_ / "data").string() + " --script " + script.string(),
                        scratch_);
    ASSERT_EQ(run.status, 0) << run.err.substr(0, 3000);
    EXPECT_NE(run.out.find("StageScreen"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("Cannot load"), std::string::npos) << run.err.substr(0, 3000);
    EXPECT_EQ(run.err.find("missing"), std::string::npos) << run.err.substr(0, 3000);
    EXPECT_NE(run.err.find(prefix.string()), std::string::npos) << "the log names no installed resource folder";

    // The installed server reads its documents from the prefix too (it stops when the time is up).
    Outcome server = Shell("timeout 1 " + (prefix / "bin" / "mahjong-server").string() + " --port 0 --db " +
                               (scratch_ / "server.db").string(),
                           scratch_);
    EXPECT_NE(server.err.find((prefix / "share/mahjong/server/game_config.json").string()), std::string::npos)
        << server.err;
}

}  // namespace
