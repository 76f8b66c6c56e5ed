#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The command line of the game.
struct Options {
    bool headless = false;
    bool gallery = false;
    bool help = false;
    bool version = false;  // --version: print the name and version and exit
    std::string script;    // --script FILE: driver commands from a file instead of stdin
    std::string dataDir;   // --data-dir DIR
    std::optional<uint64_t> seed;
    std::string clock;          // --clock YYYY-MM-DDTHH:MM:SS (local time)
    std::string server;         // --server URL
    std::string runWithServer;  // --run-with-server PATH: start the reference server beside the game
    std::optional<int> level;   // --level N: start campaign level N at once (testing and development)
    int frames = 0;             // --frames N: close the window after N frames (measurements)

    // Parses argv; false with `error` set on a malformed or unknown option.
    static bool Parse(int argc, char** argv, Options& out, std::string& error);
    static const char* Usage();
};

}  // namespace app
