#pragma once
#include <functional>
#include <string>
#include <vector>

namespace app {

// The headless driver: one command per line in, one JSON line out. A malformed or unknown
// command answers {"ok":false,"error":...} and changes nothing.
class Driver {
public:
    using ScreensProvider = std::function<std::vector<std::string>()>;
    using Screenshotter = std::function<bool(const std::string& file, std::string& error)>;
    using BoardProvider = std::function<std::string()>;  // JSON array text

    // Runs one command line and answers its JSON line (without newline).
    std::string Execute(const std::string& line);
    bool quitRequested() const { return quit_; }

    // Hooks the game and the backend provide as they land.
    static void SetScreensProvider(ScreensProvider p);
    static void SetScreenshotter(Screenshotter s);
    static void SetBoardProvider(BoardProvider b);

    static constexpr float kFrameTime = 1.0f / 60.0f;

private:
    bool quit_ = false;
};

}  // namespace app
