/*
 * Turns the command line into a ServerOptions in one pass from left to right, accepting both
 * "--name value" and "--name=value". Options that are not given keep the defaults of the struct,
 * and a repeated option overwrites its earlier value. The first bad option ends the pass with a
 * message, and by then `out` may already hold the options before it. The default database path is
 * not filled in here: an empty dbPath stays empty, and ServerApp asks DefaultDbPath for it.
 */
#include "ServerOptions.h"

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "ServerClock.h"

namespace mahjong::server {

namespace {

// Accepts digits only, so "-1", "+80" and " 80" fail, and writes `port` only on success. It also
// reads the withdrawal counts, whose narrower range the caller checks.
bool ParseDecimal(const std::string& text, int& port)
{
    // Five digits give at most 99999, so the sum below cannot overflow an int; "65536" passes here
    // and fails the range check after the loop.
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > 65535) return false;
    port = value;
    return true;
}

}  // namespace

bool ServerOptions::Parse(const std::vector<std::string>& args, ServerOptions& out, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        // Splits at the first '=' only, so a value may contain more of them: "--db=a=b" gives the
        // value "a=b". hasValue is kept apart from the text so that "--db=" counts as an empty
        // value and does not swallow the next argument.
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        if (name == "--help" || name == "-h") {
            out.help = true;
            // Parsing goes on after --help, so a bad option later in the line still makes the
            // whole call fail.
            continue;
        }
        const bool takesValue = name == "--port" || name == "--bind" || name == "--db" || name == "--port-file" ||
                                name == "--config" || name == "--clock" || name == "--withdrawals-per-device" ||
                                name == "--withdrawals-per-account" || name == "--cert" || name == "--key" ||
                                name == "--web";
        // Checked before a value is fetched, so an unknown option at the end is reported as
        // unknown, not as lacking a value, and args[i] is still the option itself.
        if (!takesValue) {
            error = fmt::format("unknown option '{}'", args[i]);
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                error = fmt::format("option {} needs a value", name);
                return false;
            }
            // Moves the index on so the loop does not read the value as an option; it is taken as
            // it stands, even if it starts with dashes.
            value = args[++i];
        }
        if (name == "--port") {
            if (!ParseDecimal(value, out.port)) {
                error = fmt::format("--port must be a number from 0 to 65535, not '{}'", value);
                return false;
            }
        } else if (name == "--withdrawals-per-device" || name == "--withdrawals-per-account") {
            int count = 0;
            if (!ParseDecimal(value, count) || count < 1 || count > 1000) {
                error = fmt::format("{} must be a number from 1 to 1000, not '{}'", name, value);
                return false;
            }
            (name == "--withdrawals-per-device" ? out.withdrawalsPerDevice : out.withdrawalsPerAccount) = count;
        } else if (value.empty()) {
            // The numeric options above refuse empty text with their own messages. For the others,
            // an empty string in the struct means "not given", so it must not come in from the
            // command line.
            error = fmt::format("option {} needs a non-empty value", name);
            return false;
        } else if (name == "--bind") {
            out.bind = value;
        } else if (name == "--db") {
            out.dbPath = value;
        } else if (name == "--port-file") {
            out.portFile = value;
        } else if (name == "--web") {
            out.webDir = value;
        } else if (name == "--clock") {
            int64_t ms = 0;
            if (!ServerClock::ParseUtc(value, ms)) {
                error = fmt::format("--clock must look like YYYY-MM-DDTHH:MM:SS (UTC), not '{}'", value);
                return false;
            }
            out.clockMs = ms;
        } else if (name == "--cert") {
            out.certFile = value;
        } else if (name == "--key") {
            out.keyFile = value;
        } else {
            // Only --config is left at this point. A new name added to takesValue needs its own
            // branch above, or its value would land here.
            out.configTemplate = value;
        }
    }
    // Tested after the loop because the two may come in either order; the comparison is true
    // exactly when one is set without the other.
    if (out.certFile.empty() != out.keyFile.empty()) {
        error = "--cert and --key go together";
        return false;
    }
    return true;
}

std::string ServerOptions::Usage()
{
    // The defaults in this text are written by hand and have to be kept equal to the initializers
    // in ServerOptions.
    return "usage: mahjong-server [options]\n"
           "Reference server for the game's configuration, red-packet and report requests.\n"
           "  --port N          port to listen on (default 8787; 0 picks a free port)\n"
           "  --bind ADDR       address to listen on (default 127.0.0.1)\n"
           "  --db FILE|URL     SQLite file (default $XDG_DATA_HOME/mahjong/server.db,\n"
           "                    or ~/.local/share/mahjong/server.db), or a PostgreSQL\n"
           "                    address postgresql://USER@HOST:PORT/DBNAME (the password\n"
           "                    from PGPASSWORD or ~/.pgpass, not the command line)\n"
           "  --port-file FILE  write the port actually bound to FILE once listening\n"
           "  --config FILE     game-configuration template (default data/game_config.json\n"
           "                    beside the executable)\n"
           "  --cert FILE       serve https with this PEM certificate (chain); needs --key\n"
           "  --key FILE        the PEM private key of --cert\n"
           "  --clock TIME      tests: the server's time stands still at TIME\n"
           "                    (YYYY-MM-DDTHH:MM:SS, UTC) and moves only through\n"
           "                    POST /test/clock\n"
           "  --withdrawals-per-device N   withdrawals one device may make a day (default 1)\n"
           "  --withdrawals-per-account N  withdrawals to one payment account a day (default 1)\n"
           "  --web DIR         serve the browser build in DIR at /play/\n"
           "  --help            show this text\n";
}

std::string ServerOptions::DefaultDbPath()
{
    namespace fs = std::filesystem;
    fs::path base;
    // A relative XDG_DATA_HOME is ignored: with "data" there and HOME=/home/u, the result is
    // /home/u/.local/share/mahjong/server.db. When neither variable is usable the result is empty,
    // which ResolveDbPath turns into an error.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        return "";
    return (base / "mahjong" / "server.db").string();
}

}  // namespace mahjong::server
