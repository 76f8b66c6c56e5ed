#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// One driver command line, split into words; `line` keeps the original text for commands whose
// last argument may hold spaces.
struct DriverArgs {
    std::vector<std::string> words;
    std::string line;
    // The text after the first `n` words, trimmed at both ends.
    std::string RestAfter(size_t n) const;
};

// A command's failure: answered as {"ok":false,"error":message}, and the command changed nothing.
struct CommandError {
    std::string message;
};

// The headless driver: one command per line in, one JSON line out. A malformed or unknown
// command answers {"ok":false,"error":...} and changes nothing. Commands live in one table;
// the game adds its own (board, level) with AddCommand.
class Driver {
public:
    using ScreensProvider = std::function<std::vector<std::string>()>;
    using Screenshotter = std::function<bool(const std::string& file, std::string& error)>;
    // Runs a command and answers the fields of its JSON reply as an object text ("{}" for none);
    // throws CommandError for a refused command.
    using Handler = std::function<std::string(const DriverArgs&)>;

    // Runs one command line and answers its JSON line (without newline).
    std::string Execute(const std::string& line);
    bool quitRequested() const { return quit_; }

    // Hooks the game and the backend provide as they land.
    static void SetScreensProvider(ScreensProvider p);
    static void SetScreenshotter(Screenshotter s);
    // Adds a command, or replaces the one of the same name.
    static void AddCommand(const std::string& name, Handler handler);
    // Parses a whole number argument, or throws CommandError naming `what`.
    static long long ParseInt(const std::string& s, const char* what);

    static constexpr float kFrameTime = 1.0f / 60.0f;

private:
    bool quit_ = false;
};

}  // namespace app
