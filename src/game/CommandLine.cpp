/*
 * Turns command-line words into an Options value and supplies the version and help texts.
 * SplitOptionValues has to run first, because ParseCommandLine knows only the form where an option
 * and its value are separate words. Parsing then goes in two stages: a loop reads the options one
 * by one and stops at the first mistake, and a row of checks afterwards compares options that need
 * or exclude each other, so their order on the line does not matter. Both stages write to one
 * error text, and the caller gets either that text or the filled options.
 */
#include "game/CommandLine.h"

#include "game/ContentFolder.h"
#include "platform/core/Printable.h"
#include "platform/core/StdCompat.h"

#include <algorithm>
#include <cstdint>

namespace game {

namespace {

// Accepts the text only when the whole of it is a number that fits T. "12x" leaves ptr at the x
// and fails; empty text, a leading space or plus sign and an overflowing value fail too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "2" or "2,10,30": frames >= 0, kept sorted and without repeats.
bool ParseFrameList(const std::string& text, std::vector<int64_t>& out) {
    size_t start = 0;
    // The test is <= so that an empty last piece is still looked at: "2," has size 2, and start
    // becomes 2, where the empty piece is refused. Empty text fails the same way.
    while (start <= text.size()) {
        // Without a further comma find gives npos, which min turns into the end of the text; start
        // then lands one past the end and the loop stops.
        const size_t comma = std::min(text.find(',', start), text.size());
        int64_t frame = 0;
        if (!ParseNumber(text.substr(start, comma - start), frame) || frame < 0) return false;
        out.push_back(frame);
        start = comma + 1;
    }
    // Sorting comes first because unique drops only neighbouring repeats: "30,2,30" becomes 2, 30.
    // ParseCommandLine also counts on the last entry being the largest.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

}  // namespace

std::vector<std::string> SplitOptionValues(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    out.reserve(args.size());
    for (const std::string& arg : args) {
        const size_t equals = arg.find('=');
        // Only the first equals sign splits, so "--trace=a=b" becomes "--trace" and "a=b". The
        // test for more than 2 leaves "--=x" whole, as it has no option name. "--seed=" gives an
        // empty second word, which ParseCommandLine refuses as a missing value.
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos && equals > 2) {
            out.push_back(arg.substr(0, equals));
            out.push_back(arg.substr(equals + 1));
        } else {
            out.push_back(arg);
        }
    }
    return out;
}

std::string VersionText() {
    // Starting from a std::string is what makes the plus signs join text; two plain literals
    // cannot be added.
    return std::string("skipperhop ") + SKIPPERHOP_VERSION + "\n";
}

std::string HelpText(const std::string& subcommand) {
    // The folder is looked up at run time, so the help shows the default that applies to this
    // installation.
    const std::string content = DefaultContentFolder().string();
    if (subcommand == "verify-levels") {
        return "usage: skipperhop verify-levels [LEVEL...] [options]\n"
               "The bot plays every catalogue level (or the numbered ones, from 1) on several\n"
               "seeds and proves each can be won and lost, and is won in 30 to 60 s.\n"
               "\n"
               "  --seeds N          seeds per level (default 3)\n"
               "  --jobs N           worker processes (default: one per core)\n"
               "  --seed N           the first seed (default 1)\n"
               "  --report DIR       folder for report.json and the plots (default verify-report)\n"
               "  --content DIR      the content folder (default: " +
               content +
               ")\n"
               "  --data-dir DIR     where the workers' save folders go (default: the system's\n"
               "                     temporary folder)\n"
               "  --help             show this text\n";
    }
    if (subcommand == "describe-types") {
        return "usage: skipperhop describe-types [--json]\n"
               "Every component and data asset type with its fields, as Markdown or JSON.\n"
               "\n"
               "  --json             JSON instead of Markdown\n"
               "  --help             show this text\n";
    }
    // Any other name ends up here, the empty one and check-content included, and gets the general
    // text.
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
           "  --audio-out FILE   write the run's mixed sound as a WAV file\n"
           "  --content DIR      the content folder with project.json (default:\n"
           "                     " +
           content +
           ")\n"
           "  --dump FILE        write the whole world as JSON at the --dump-at frames\n"
           "  --dump-at N[,M...] frames after which to dump (0: before the first frame)\n"
           "  --screenshot FILE  write the window's picture as PNG at the --at-frame frame\n"
           "  --at-frame N       frame after which the screenshot is taken (from 1)\n"
           "  --window-size WxH  open the window at this size (default 540x960); any shape\n"
           "                     shows the portrait game frame, centred with bars\n"
           "  --panel-log FILE   with the window, at the fixed step: after each frame, write\n"
           "                     the share of the picture see-through panels tint (JSON lines)\n"
           "  --autoplay         the bot plays, level after level (with --frames when headless)\n"
           "  --goal GOAL        what the bot plays for: win (default), best-step (the\n"
           "                     staircase's best step) or lose\n"
           "  --level N          start on catalogue level N (the save stays as it was)\n"
           "  --level-file FILE  play one level template (in content/ or anywhere), alone\n"
           "  --watch            reload the running level whenever one of its files is saved\n"
           "  --dev              the development keys work: W wins the level, R loses it\n"
           "  --version          print the version\n"
           "  --help             show this text (also after a subcommand)\n"
           "Options taking a value accept --option=value as well as --option value.\n"
           "\n"
           "       skipperhop verify-levels [LEVEL...] [--seeds N] [--jobs N] [--report DIR]\n"
           "The bot plays every catalogue level (or the numbered ones) and proves each can be\n"
           "won and lost in 30 to 60 s; --content, --data-dir and --seed apply as above.\n"
           "\n"
           "       skipperhop describe-types [--json | --json-schema]\n"
           "Every component and data asset type with its fields, as Markdown or JSON, or the\n"
           "JSON Schema of every content file for editors.\n"
           "\n"
           "       skipperhop check-content [DIR]\n"
           "Checks every JSON file of a content folder, used or not, and prints each mistake\n"
           "with its file:line:column; exits 1 when there is one.\n";
}

// Expects options only: a subcommand name left in args would be reported as an unknown option.
// When an option is repeated the later value wins, except for --dump-at, which adds its frames to
// those already listed.
platform::Result<Options> ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    std::string error;  // the first thing wrong, if anything is
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Fetches the word after the current option and moves i onto it, so the loop does not read
        // the value as an option. On a missing or empty value it sets the error and returns false,
        // and the branches answer that with a break out of the loop.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = platform::Excerpt(arg) + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Only the flag is set and parsing goes on, so a wrong option after --help still makes
            // the whole call fail.
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--dev") {
            o.dev = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--goal") {
            if (!value(v)) break;
            if (v == "win") {
                o.goal = BotGoal::Win;
            } else if (v == "best-step") {
                o.goal = BotGoal::BestStep;
            } else if (v == "lose") {
                o.goal = BotGoal::Lose;
            } else {
                error = "--goal: '" + platform::Excerpt(v) + "' is not win, best-step or lose";
                break;
            }
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            if (!value(v)) break;
            int64_t n = 0;
            // Zero is a valid count here, unlike for --at-frame, which starts from 1.
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames: '" + platform::Excerpt(v) +
                        "' is not a frame count (an integer >= 0)";
                break;
            }
            o.frames = n;
        } else if (arg == "--seed") {
            if (!value(v)) break;
            uint64_t n = 0;
            // With an unsigned type from_chars takes no minus sign, so "-1" is refused instead of
            // wrapping to a huge seed.
            if (!ParseNumber(v, n)) {
                error = "--seed: '" + platform::Excerpt(v) + "' is not an unsigned integer";
                break;
            }
            o.seed = n;
        } else if (arg == "--data-dir") {
            if (!value(v)) break;
            o.dataDir = v;
        } else if (arg == "--trace") {
            if (!value(v)) break;
            o.tracePath = v;
        } else if (arg == "--audio-out") {
            if (!value(v)) break;
            o.audioOutPath = v;
        } else if (arg == "--input") {
            if (!value(v)) break;
            o.inputPath = v;
        } else if (arg == "--content") {
            if (!value(v)) break;
            o.contentDir = v;
        } else if (arg == "--dump") {
            if (!value(v)) break;
            o.dumpPath = v;
        } else if (arg == "--dump-at") {
            if (!value(v)) break;
            // The frames go straight into the options, and the list is sorted again each time:
            // "--dump-at 5 --dump-at 2" leaves 2, 5.
            if (!ParseFrameList(v, o.dumpAt)) {
                error = "--dump-at: '" + platform::Excerpt(v) +
                        "' is not a list of frames (N or N,M,...)";
                break;
            }
        } else if (arg == "--screenshot") {
            if (!value(v)) break;
            o.screenshotPath = v;
        } else if (arg == "--at-frame") {
            if (!value(v)) break;
            int64_t n = 0;
            if (!ParseNumber(v, n) || n < 1) {
                error = "--at-frame: '" + platform::Excerpt(v) +
                        "' is not a frame number (an integer >= 1)";
                break;
            }
            o.screenshotFrame = n;
        } else if (arg == "--panel-log") {
            if (!value(v)) break;
            o.panelLogPath = v;
        } else if (arg == "--window-size") {
            if (!value(v)) break;
            int64_t w = 0, h = 0;
            const size_t x = v.find('x');
            // The missing x is tested first, since npos + 1 would wrap to 0 and read the whole
            // text as the height. "540x960" splits at position 3; "540x960x2" fails because
            // "960x2" is not a number. The limits are checked on 64-bit values, so the later casts
            // to int lose nothing.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--window-size: '" + platform::Excerpt(v) +
                        "' is not a window size (WIDTHxHEIGHT, each 64 to 16384)";
                break;
            }
            o.windowSize = std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
        } else if (arg == "--level") {
            if (!value(v)) break;
            int64_t n = 0;
            // The upper limit is the largest 32-bit signed integer. The size of the catalogue is
            // not known here, so a number beyond its last level passes this check.
            if (!ParseNumber(v, n) || n < 1 || n > INT32_MAX) {
                error = "--level: '" + platform::Excerpt(v) +
                        "' is not a level number (an integer >= 1)";
                break;
            }
            o.level = n;
        } else if (arg == "--level-file") {
            if (!value(v)) break;
            o.levelFile = v;
        } else if (arg == "--watch") {
            o.watch = true;
        } else {
            // Words without dashes end up here as well: "--headless=1" is split in two, and the
            // "1" is then reported as unknown.
            error = "unknown option '" + platform::Excerpt(arg) + "' (see --help)";
            break;
        }
    }
    // The two sides differ exactly when one of the pair is given without the other; both or
    // neither is fine. Each check from here on first asks whether error is empty, so the earliest
    // message is the one reported.
    if (error.empty() && o.dumpPath.has_value() != !o.dumpAt.empty()) {
        error = o.dumpPath ? "--dump needs --dump-at N[,M...]" : "--dump-at needs --dump FILE";
    }
    // The list is tested for being empty before back() is called, which needs an element. Dumping
    // after the last frame itself is allowed: with --frames 100, frame 100 passes and 101 does
    // not.
    if (error.empty() && o.frames && !o.dumpAt.empty() && o.dumpAt.back() > *o.frames) {
        error = "--dump-at: frame " + std::to_string(o.dumpAt.back()) +
                " is after the last frame (" + std::to_string(*o.frames) + ")";
    }
    if (error.empty() && o.autoplay && o.inputPath) {
        error = "--autoplay and --input both play; choose one";
    }
    if (error.empty() && o.screenshotPath.has_value() != o.screenshotFrame.has_value()) {
        error = o.screenshotPath ? "--screenshot needs --at-frame N"
                                 : "--at-frame needs --screenshot FILE";
    }
    // This and the next two checks see only an explicit --headless; whether a display is there is
    // not known while parsing.
    if (error.empty() && o.windowSize && o.headless) {
        error = "--window-size needs the window; it cannot be used with --headless";
    }
    if (error.empty() && o.panelLogPath && o.headless) {
        error = "--panel-log needs the window; it cannot be used with --headless";
    }
    if (error.empty() && o.screenshotPath && o.headless) {
        error = "--screenshot needs the window; it cannot be used with --headless";
    }
    // Without --frames the run has no fixed end, so there is nothing to compare the screenshot's
    // frame with.
    if (error.empty() && o.frames && o.screenshotFrame && *o.screenshotFrame > *o.frames) {
        error = "--at-frame: frame " + std::to_string(*o.screenshotFrame) +
                " is after the last frame (" + std::to_string(*o.frames) + ")";
    }
    if (error.empty() && o.level && o.levelFile) {
        error = "--level and --level-file both choose the level; choose one";
    }
    // On failure the partly filled options are dropped, and the caller receives only the message.
    if (!error.empty()) return platform::Fail(std::move(error));
    return o;
}

}  // namespace game
