#include "app/App.h"

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "ads/GameConfigManager.h"
#include "app/Driver.h"
#include "app/GameCommands.h"
#include "app/Options.h"
#include "app/ServerLauncher.h"
#include "config/ServerUrl.h"
#include "core/LevelStart.h"
#include "engine/BrowserOpener.h"
#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ThreadPool.h"
#include "engine/WallClock.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/Window.h"
#include "scene/Builders.h"
#include "scene/Scenes.h"
#include "tracking/StartupHooks.h"

namespace app {

namespace fs = std::filesystem;

std::string DefaultDataDir()
{
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "mahjong").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local" / "share" / "mahjong").string();
    return (fs::temp_directory_path() / "mahjong").string();
}

std::string InstalledAssetDir(const std::string& exePath)
{
    std::error_code ec;
    fs::path exe = exePath.empty() ? fs::read_symlink("/proc/self/exe", ec) : fs::path(exePath);
    if (ec || exe.empty()) return "";
    // An installed game sits in <prefix>/bin beside <prefix>/share/mahjong.
    fs::path share = exe.parent_path().parent_path() / "share" / "mahjong";
    if (!fs::is_regular_file(share / "Configs" / "AppConfig.json", ec)) return "";
    return share.lexically_normal().string();
}

std::string AssetDirsText()
{
    if (const char* env = std::getenv("MAHJONG_ASSETS"); env && *env) return env;
    if (std::string installed = InstalledAssetDir(); !installed.empty()) return installed;
    return MAHJONG_ASSET_DIRS;
}

bool Boot(const Options& o, std::string& error)
{
    std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        error = "cannot create the data folder " + dataDir + ": " + ec.message();
        return false;
    }
    engine::Application::persistentDataPath = dataDir;
    engine::Preferences::Open((fs::path(dataDir) / "prefs.db").string());

    std::vector<std::string> roots;
    std::string dirs = AssetDirsText();
    for (size_t start = 0; start <= dirs.size();) {
        size_t bar = dirs.find('|', start);
        if (bar == std::string::npos) bar = dirs.size();
        if (bar > start) roots.push_back(dirs.substr(start, bar - start));
        start = bar + 1;
    }
    engine::Resources::SetRoots(roots);
    engine::Log::Info("Resources from " + dirs);

    if (o.seed) engine::Random::Seed(*o.seed);
    if (!o.clock.empty()) {
        engine::DateTime t;
        if (!engine::DateTime::Parse(o.clock, t, engine::DateTime::Kind::Local)) {
            error = "--clock must look like YYYY-MM-DDTHH:MM:SS, got '" + o.clock + "'";
            return false;
        }
        engine::WallClock::SetLocal(t);
    }
    if (!o.server.empty()) TovrelGames::Config::SetServerBaseUrl(o.server);

    scene::RegisterAll();
    TovrelGames::Tracking::InstallStartupHooks();
    // Screenshots draw the current frame offscreen; no display needed.
    Driver::SetScreenshotter([](const std::string& file, std::string& err) {
        static std::unique_ptr<engine::Renderer> offscreen = engine::sdl::CreateOffscreenRenderer();
        return offscreen->Screenshot(engine::Engine::BuildDrawList(), file, err);
    });
    AddGameCommands();
    // --level skips the launcher as a player's consent and play would: the configuration starts,
    // the main scene opens, and once its first frame has set the game up the level starts.
    std::string first = o.level ? "OneSceneOnly" : o.gallery ? "Gallery" : "HomeScene";
    if (o.level) {
        if (GameConfigManager* config = GameConfigManager::Instance()) config->Init();
        engine::Engine::AtEndOfFrame([level = *o.level] {
            std::string why;
            if (!LevelStart::StartCampaignLevel(level, &why))
                engine::Log::Error("--level " + std::to_string(level) + ": " + why);
        });
    }
    if (!engine::SceneSystem::LoadScene(first)) {
        error = "the scene '" + first + "' is missing";
        return false;
    }
    return true;
}

namespace {
// Milliseconds since the process started (Linux: its start time in /proc, 10 ms resolution),
// so start-up figures include loading the program; -1 where unknown.
long ProcessAgeMs()
{
#ifdef __linux__
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Fields after the command name start at the third; the start time is the 22nd.
    for (int i = 3; i < 22 && fields >> field; ++i) {}
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return -1;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    double ms = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 -
                double(startTicks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    return long(ms);
#else
    return -1;
#endif
}

int RunHeadless(const Options& o)
{
    Driver driver;
    std::ifstream file;
    std::istream* in = &std::cin;
    if (!o.script.empty()) {
        file.open(o.script);
        if (!file) {
            std::cerr << "mahjong: cannot read the script " << o.script << "\n";
            return 2;
        }
        in = &file;
    }
    // The first frame runs the first-active hooks of the opening scene.
    engine::Engine::Step(Driver::kFrameTime);
    std::string line;
    // The driver's `quit`, or the game closing itself (the back action on the home screen).
    while (!driver.quitRequested() && !engine::Engine::QuitRequested() && std::getline(*in, line)) {
        // A comment line is for the reader; a blank line is a command that says nothing, and is told so.
        size_t i = line.find_first_not_of(" \t\r");
        if (i != std::string::npos && line[i] == '#') continue;
        std::cout << driver.Execute(line) << std::endl;
    }
    return 0;
}
}  // namespace

int Main(int argc, char** argv)
{
    const auto started = std::chrono::steady_clock::now();
    Options o;
    std::string error;
    if (!Options::Parse(argc, argv, o, error)) {
        std::cerr << "mahjong: " << error << "\n" << Options::Usage();
        return 2;
    }
    if (o.help) {
        std::cout << Options::Usage();
        return 0;
    }
    if (o.version) {
        std::cout << engine::Application::productName << " " << engine::Application::version << "\n";
        return 0;
    }
    if (o.level && (*o.level < 1 || *o.level > scene::kMaxLevel)) {
        std::cerr << "mahjong: --level must be between 1 and " << scene::kMaxLevel << ", got " << *o.level << "\n";
        return 2;
    }
    // Driver answers go to stdout; the log stays on stderr.
    ServerLauncher server;
    if (!o.runWithServer.empty()) {
        std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
        std::error_code ec;
        fs::create_directories(dataDir, ec);
        if (!server.Start(o.runWithServer, dataDir, error)) {
            std::cerr << "mahjong: the reference server did not start: " << error << "\n";
            return 1;
        }
        if (o.server.empty()) o.server = server.baseUrl();
        engine::Log::Info("Reference server at " + server.baseUrl());
    }
    if (!Boot(o, error)) {
        std::cerr << "mahjong: " << error << "\n";
        return 1;
    }
    int rc = 0;
    if (o.headless) {
        rc = RunHeadless(o);
    } else {
        engine::sdl::WindowOptions window;
        window.title = engine::Application::productName;
        window.maxFrames = o.frames;
        window.onFirstFrame = [started] {
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                          .count();
            engine::Log::Info("First frame presented " + std::to_string(ProcessAgeMs()) + " ms after process start (" +
                              std::to_string(ms) + " ms after main)");
        };
        engine::sdl::Window::SetBackAction(RunBackAction);
        // Links go to the player's browser; headless runs only record them.
        engine::Application::SetUrlOpener(engine::BrowserOpener::Open);
        rc = engine::sdl::RunWindow(window);
    }
    engine::Engine::Quit();
    // A transfer stuck on a silent peer must not hold the exit: running ones end at once.
    engine::HttpClient::Shutdown();
    engine::ThreadPool::WaitIdle();
    engine::Engine::Reset();
    engine::Preferences::Close();
    return rc;
}

}  // namespace app
