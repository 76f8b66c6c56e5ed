#include "app/Options.h"

#include <charconv>
#include <cstring>

namespace app {

const char* Options::Usage()
{
    return "usage: mahjong [--headless] [--gallery] [--script FILE] [--data-dir DIR] [--seed N]\n"
           "               [--clock YYYY-MM-DDTHH:MM:SS] [--server URL] [--help] [--version]\n"
           "  --headless        no window: read driver commands (one per line) from stdin or --script\n"
           "  --gallery         open the gallery of tile sets, UI kit and backgrounds\n"
           "  --script FILE     driver commands from FILE (implies --headless)\n"
           "  --data-dir DIR    where preferences are kept (default: $XDG_DATA_HOME/mahjong)\n"
           "  --seed N          seed of the random generator\n"
           "  --clock T         set the wall clock to local time T\n"
           "  --server URL      base address of the game's servers (replaces the built-in ones)\n"
           "  --frames N        close the window after N frames and log the time to the first frame\n"
           "  --level N         (testing and development) open the main scene at once and start campaign\n"
           "                    level N, locked or not, as its map button and start pop-up would\n";
}

bool Options::Parse(int argc, char** argv, Options& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (a == "--headless")
            o.headless = true;
        else if (a == "--gallery")
            o.gallery = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--script") {
            if (!value(o.script)) return false;
            o.headless = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--clock") {
            if (!value(o.clock)) return false;
        } else if (a == "--server") {
            if (!value(o.server)) return false;
        } else if (a == "--run-with-server") {
            if (!value(o.runWithServer)) return false;
        } else if (a == "--frames") {
            std::string v;
            if (!value(v)) return false;
            int n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size() || n <= 0) {
                error = "--frames needs a positive whole number, got '" + v + "'";
                return false;
            }
            o.frames = n;
        } else if (a == "--level") {
            std::string v;
            if (!value(v)) return false;
            int n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size()) {
                error = "--level needs a whole number, got '" + v + "'";
                return false;
            }
            o.level = n;
        } else if (a == "--seed") {
            std::string v;
            if (!value(v)) return false;
            uint64_t n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size()) {
                error = "--seed needs a whole number, got '" + v + "'";
                return false;
            }
            o.seed = n;
        } else {
            error = a.rfind('-', 0) == 0 ? "unknown option '" + a + "'" : "unexpected argument '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace app
