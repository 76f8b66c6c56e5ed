#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mahjong::server {

// The command line of mahjong-server, parsed and checked.
struct ServerOptions {
    int port = 8787;  // 0: let the system pick a free port
    std::string bind = "127.0.0.1";
    std::string dbPath;                 // empty: DefaultDbPath()
    std::string portFile;               // empty: do not write one
    std::string configTemplate;         // empty: data/game_config.json beside the executable
    std::string certFile;               // --cert: serve https with this PEM certificate chain...
    std::string keyFile;                // --key: ...and this PEM private key (both or neither)
    std::optional<int64_t> clockMs;     // --clock: the server's time stands still here (Unix ms)
    std::string webDir;                 // --web: the browser build served at /play/; empty: none
    int64_t withdrawalsPerDevice = 1;   // withdrawals one device may make in a day
    int64_t withdrawalsPerAccount = 1;  // withdrawals to one payment account in a day
    bool help = false;

    // Parses `args` (without the program name); on a bad option returns false with `error` set.
    static bool Parse(const std::vector<std::string>& args, ServerOptions& out, std::string& error);

    // The usage text shown by --help.
    static std::string Usage();

    // $XDG_DATA_HOME/mahjong/server.db, else ~/.local/share/mahjong/server.db; "" when neither is known.
    static std::string DefaultDbPath();
};

}  // namespace mahjong::server
