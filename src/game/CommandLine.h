#pragma once
// The options of the skipperhop program, parsed from argv. Every failure is one line that
// names the option and the value.

#include "bot/FlightPlan.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct Options {
    bool help = false;
    bool version = false;
    bool dev = false;  // the development keys (W wins, R loses) work outside timelines too
    bool headless = false;
    std::optional<int64_t> frames;
    uint64_t seed = 1;
    std::optional<std::string> dataDir;
    std::optional<std::string> tracePath;
    std::optional<std::string> audioOutPath;  // the run's mixed sound as a WAV file
    std::optional<std::string> inputPath;
    std::optional<std::string> contentDir;  // default: the source tree's content/
    std::optional<std::string> dumpPath;
    std::vector<int64_t> dumpAt;                // frames after which the world is dumped, ascending
    std::optional<std::string> screenshotPath;  // the window's picture as PNG ...
    std::optional<int64_t> screenshotFrame;     // ... after this frame (from 1) was drawn
    std::optional<std::pair<int, int>> windowSize;  // the window's width and height in pixels
    std::optional<std::string> panelLogPath;        // per frame, the share see-through panels tint
    bool autoplay = false;                          // the bot plays instead of a person
    BotGoal goal = BotGoal::Win;                    // what the bot plays for
    // A designer's run: catalogue level N or one level file, the save kept in memory unless
    // --data-dir is given; --watch reloads the running level when its files are saved.
    std::optional<int64_t> level;
    std::optional<std::string> levelFile;
    bool watch = false;
};

platform::Result<Options> ParseCommandLine(const std::vector<std::string>& args);
// The game's options, or a subcommand's ("verify-levels", "describe-types").
std::string HelpText(const std::string& subcommand = {});
std::string VersionText();
// "--opt=value" becomes "--opt" "value", so every parser reads both forms alike.
std::vector<std::string> SplitOptionValues(const std::vector<std::string>& args);

}  // namespace game
