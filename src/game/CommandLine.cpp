#include "game/CommandLine.h"

#include <charconv>

namespace game {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string HelpText() {
    return "usage: skipperhop [options]\n"
           "Plays SkipperHop: in a window when a display is there, else headless.\n"
           "\n"
           "  --headless         run without a window, at a fixed 1/60 s per frame\n"
           "  --frames N         stop after N frames\n"
           "  --input FILE       replay an input timeline (JSON; see content/README.md)\n"
           "  --seed N           seed of the game's random generator (default 1)\n"
           "  --data-dir DIR     folder for the save file and analytics (default:\n"
           "                     $XDG_DATA_HOME/skipperhop, else ~/.local/share/skipperhop)\n"
           "  --trace FILE       write what happens as JSON lines\n"
           "  --help             show this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                result.error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            if (!value(v)) break;
            int64_t n = 0;
            if (!ParseNumber(v, n) || n < 0) {
                result.error = "--frames: '" + v + "' is not a frame count (an integer >= 0)";
                break;
            }
            o.frames = n;
        } else if (arg == "--seed") {
            if (!value(v)) break;
            uint64_t n = 0;
            if (!ParseNumber(v, n)) {
                result.error = "--seed: '" + v + "' is not an unsigned integer";
                break;
            }
            o.seed = n;
        } else if (arg == "--data-dir") {
            if (!value(v)) break;
            o.dataDir = v;
        } else if (arg == "--trace") {
            if (!value(v)) break;
            o.tracePath = v;
        } else if (arg == "--input") {
            if (!value(v)) break;
            o.inputPath = v;
        } else {
            result.error = "unknown option '" + arg + "' (see --help)";
            break;
        }
    }
    return result;
}

}  // namespace game
