/*
 * Turns the command line into an Options value in one pass from left to right. Parse matches each
 * word against the known options; those with a value pull the next word through the `value`
 * helper, and numbers go on through `number` to ParseWhole. The first problem ends the pass with a
 * message in `error`, and the fields set by earlier words keep their values. When an option is
 * repeated, the last value stands.
 */
#include "app/Options.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace app {

namespace {
// Reads all of `text` as a whole number of `out`'s type, no less than `lowest`; false (and `out`
// untouched) otherwise.
template <class Number>
bool ParseWhole(const std::string& text, Number& out, Number lowest)
{
    // Parsed into a local first, so a failure leaves the caller's default alone.
    Number n{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Three checks: `ec` catches empty text, non-numbers and overflow, `end` catches trailing
    // characters as in "12x", and `lowest` sets the floor. from_chars also takes no leading space
    // or plus sign, and no minus for an unsigned type, so "-1" fails as a seed.
    if (ec != std::errc() || end != text.data() + text.size() || n < lowest) return false;
    out = n;
    return true;
}
}  // namespace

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
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            // Moves the loop's own index on, so the value is not read again as an option. The word
            // is taken as it stands, even with a leading dash, which lets `--level -5` through as
            // a number.
            out = argv[++i];
            return true;
        };
        // The option's value read whole as a number of `out`'s type, no less than `lowest`; `what`
        // names the kind of number in the error.
        auto number = [&]<class Number>(Number& out, const char* what, Number lowest) {
            std::string v;
            if (!value(v)) return false;
            if (!ParseWhole(v, out, lowest)) {
                error = a + " needs " + what + ", got '" + v + "'";
                return false;
            }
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
            // Set only once the file name has been read; a script therefore never needs
            // `--headless` beside it.
            o.headless = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--clock") {
            // Kept as text; its format is not checked here.
            if (!value(o.clock)) return false;
        } else if (a == "--server") {
            if (!value(o.server)) return false;
        } else if (a == "--run-with-server") {
            if (!value(o.runWithServer)) return false;
        } else if (a == "--frames") {
            if (!number(o.frames, "a positive whole number", 1)) return false;
        } else if (a == "--level") {
            // Goes through a plain int because `level` is optional: it stays unset without the
            // option, which keeps "not given" apart from level 0. Any int passes here, negative
            // ones too.
            int n = 0;
            if (!number(n, "a whole number", std::numeric_limits<int>::min())) return false;
            o.level = n;
        } else if (a == "--seed") {
            uint64_t n = 0;
            // The floor is written as uint64_t{0} because `Number` is deduced from both arguments;
            // a plain 0 would be an int and would not compile.
            if (!number(n, "a whole number", uint64_t{0})) return false;
            o.seed = n;
        } else {
            error = a.rfind('-', 0) == 0 ? "unknown option '" + a + "'" : "unexpected argument '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace app
