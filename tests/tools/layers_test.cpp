#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs `command` through the shell; its exit status and what it wrote to stdout and stderr.
struct Outcome {
    int status = -1;
    std::string output;
};
Outcome Shell(const std::string& command)
{
    Outcome run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    run.status = pclose(pipe);
    return run;
}

void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A small repository with one header in each place an include can point to; each case plants one
// file beside them and runs the layer check over the whole tree.
class LayerCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("mahjong-layers-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        for (const char* header :
             {"src/progression/Stage.h", "src/core/Play.h", "src/core/board/Layout.h", "src/ui/Toast.h",
              "src/app/Driver.h", "src/engine/Log.h", "src/engine/sdl/Window.h", "server/src/Database.h",
              "tools/ui/Palette.h", "tests/support/Fixture.h", "fuzz/Corpus.h"})
            Write(root_ / header, "#pragma once\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    Outcome Check() const
    {
        return Shell(std::string(MAHJONG_CMAKE) + " -DROOT=" + root_.string() +
                     " -P " MAHJONG_SOURCE_DIR "/tools/check_layers.cmake");
    }

    fs::path root_;
};

TEST_F(LayerCheckTest, EveryIncludeFormThatRunsTheWrongWayFailsTheCheck)
{
    const struct {
        const char* file;
        const char* text;
        const char* error;  // empty: the check passes
    } cases[] = {
        // Game code, in each include form.
        {"src/core/Planted.cpp", "#include \"progression/Stage.h\"\n", "core may not include progression/Stage.h"},
        {"src/core/Planted.cpp", "#include <progression/Stage.h>\n", "core may not include progression/Stage.h"},
        {"src/core/deep/Planted.cpp", "#include \"../../progression/Stage.h\"\n",
         "core may not include ../../progression/Stage.h"},
        {"src/core/Planted.cpp", "#  include \"../../tests/support/Fixture.h\"\n", "game code may not include tests/"},
        {"src/core/board/Planted.cpp", "#include \"core/Play.h\"\n",
         "the board model includes nothing outside core/board"},
        {"src/ui/Planted.cpp", "#include \"engine/sdl/Window.h\"\n",
         "only the app and the browser platform use the SDL backend"},
        {"src/ui/Planted.cpp", "#include <SDL.h>\n", "only engine/sdl and engine/web may include SDL"},
        {"src/engine/sdl/Planted.cpp", "#include \"engine/web/WebPage.h\"\n", "only the app uses the browser platform"},
        {"src/ui/Planted.cpp", "#include \"engine/web/WebPage.h\"\n", "only the app uses the browser platform"},
        // The browser platform is built on SDL's browser port and the SDL backend.
        {"src/engine/web/Planted.cpp", "#include <SDL.h>\n#include \"engine/sdl/Letterbox.h\"\n", ""},
        {"src/core/Planted.cpp", "#include \"ui/Toast.h\"\n#include \"core/board/Layout.h\"\n", ""},
        {"src/app/Planted.cpp", "#include \"engine/sdl/Window.h\"\n", ""},
        // Tests.
        {"tests/ui/planted_test.cpp", "#include \"../../fuzz/Corpus.h\"\n", "tests may not include fuzz/"},
        {"tests/server/planted_test.cpp", "#include <ui/Toast.h>\n",
         "the reference server's tests include no game code"},
        {"tests/ui/planted_test.cpp", "#include \"app/Driver.h\"\n", "only the app's tests"},
        {"tests/ui/planted_test.cpp", "#include \"progression/Stage.h\"\n#include \"support/Fixture.h\"\n", ""},
        // Tools.
        {"tools/layouts/planted.cpp", "#include \"core/Play.h\"\n", "the tools use only the board model"},
        {"tools/layouts/planted.cpp", "#include \"core/board/Layout.h\"\n", ""},
        {"tools/ui/planted.cpp", "#include \"ui/Palette.h\"\n", ""},  // the tools' own ui folder
        // Fuzz targets.
        {"fuzz/targets/planted.cpp", "#include \"../../tests/support/Fixture.h\"\n",
         "fuzz targets may not include tests/"},
        {"fuzz/targets/planted.cpp", "#include \"core/Play.h\"\n#include \"Database.h\"\n",
         "reads the game or the reference server, not both"},
    };
    for (const auto& c : cases) {
        Write(root_ / c.file, c.text);
        Outcome run = Check();
        if (std::string(c.error).empty()) {
            EXPECT_EQ(run.status, 0) << c.file << ": " << run.output;
        } else {
            EXPECT_NE(run.status, 0) << c.file << " " << c.text;
            EXPECT_NE(run.output.find(std::string(c.file) + ": "), std::string::npos) << run.output;
            EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
        }
        fs::remove(root_ / c.file);
    }
}

// Each library compiles against the include roots of its own folder and the folders below it only.
TEST(LayerRootsTest, ALibraryFindsNoHeaderOfTheFoldersAboveIt)
{
    std::map<std::string, std::string> flags;
    std::ifstream in(MAHJONG_BIN_DIR "/layer_roots.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string lib, dir;
        words >> lib;
        while (words >> dir) flags[lib] += " -I" + dir;
    }
    ASSERT_FALSE(flags.empty()) << "no " MAHJONG_BIN_DIR "/layer_roots.txt";

    const struct {
        const char* library;
        const char* header;
        bool found;
    } cases[] = {
        {"mahjong_engine", "engine/Log.h", true},
        {"mahjong_engine", "engine/sdl/AudioMixer.h", false},
        {"mahjong_engine", "common/Singleton.h", false},
        {"mahjong_board", "core/board/Board.h", true},
        {"mahjong_board", "core/SceneManager.h", false},
        {"mahjong_board", "engine/Log.h", false},
        {"mahjong_common", "engine/Log.h", true},
        {"mahjong_common", "config/Lang.h", false},
        {"mahjong_ui", "ads/AdManager.h", true},
        {"mahjong_ui", "core/SceneManager.h", false},
        {"mahjong_core", "core/board/Board.h", true},
        {"mahjong_core", "ui/BaseScene.h", true},
        {"mahjong_core", "progression/LevelController.h", false},
        {"mahjong_core", "rewards/BalanceCache.h", false},
        {"mahjong_progression", "rewards/BalanceCache.h", false},
        {"mahjong_rewards", "progression/LevelController.h", false},
        {"mahjong_scene", "progression/LevelController.h", true},
        {"mahjong_scene", "app/Driver.h", false},
        {"mahjong_scene", "engine/sdl/AudioMixer.h", false},
        {"mahjong_app", "engine/sdl/AudioMixer.h", true},
        {"mahjong_app", "scene/SceneKit.h", true},
    };
    fs::path probe = fs::temp_directory_path() / ("mahjong-layer-probe-" + std::to_string(::getpid()) + ".cpp");
    for (const auto& c : cases) {
        ASSERT_TRUE(flags.count(c.library)) << c.library;
        // A header that is gone would make a "not found" case pass for the wrong reason.
        ASSERT_TRUE(fs::exists(fs::path(MAHJONG_SOURCE_DIR) / "src" / c.header)) << c.header;
        Write(probe,
              std::string("#if __has_include(\"") + c.header + "\")\nheader found\n#else\nheader missing\n#endif\n");
        Outcome run = Shell(std::string(MAHJONG_CXX) + " -std=c++20 -E -P" + flags[c.library] + " " + probe.string());
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.found ? "header found" : "header missing"), std::string::npos)
            << c.library << " and " << c.header << ": " << run.output;
    }
    fs::remove(probe);
}

// `./dev check-format` over a copy of the script in a tree of its own (no git checkout: every file
// counts): it passes a formatted tree, names each file that differs with the command that formats
// it, and fails when clang-format cannot check at all instead of passing.
TEST(FormatCheckTest, NamesTheFilesThatDifferAndNeverPassesWhenItCannotCheck)
{
    const struct {
        const char* what;
        const char* clangFormat;  // the tree's .clang-format
        const char* source;       // src/Planted.cpp
        int status;               // exit status of the check
        const char* output;       // a line the check prints
    } cases[] = {
        {"formatted", "BasedOnStyle: Google\n", "int x;\n", 0, ""},
        {"unformatted", "BasedOnStyle: Google\n", "int  x;\n", 1, "clang-format -i ./src/Planted.cpp"},
        {"unreadable style", "BasedOnStyle: [\n", "int x;\n", 1, "clang-format could not check"},
    };
    fs::path tree = fs::temp_directory_path() / ("mahjong-format-" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        fs::remove_all(tree);
        Write(tree / ".clang-format", c.clangFormat);
        Write(tree / "src/Kept.h", "#pragma once\n");
        Write(tree / "src/Planted.cpp", c.source);
        fs::copy_file(MAHJONG_SOURCE_DIR "/dev", tree / "dev");
        Outcome run = Shell((tree / "dev").string() + " check-format");
        EXPECT_EQ(WEXITSTATUS(run.status), c.status) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << c.what << ": " << run.output;
    }
    fs::remove_all(tree);
}

}  // namespace
