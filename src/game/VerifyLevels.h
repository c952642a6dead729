#pragma once
// skipperhop verify-levels: the autoplay bot plays every level of the catalogue (or the ones
// named) on several seeds, each run a world of its own in a worker process, all cores at once.
// It prints a table, writes report.json and one SVG plot per level, and fails when a level
// cannot be won, cannot be lost, is not won within the allowed play time, is won by an idle
// player, goes too long with nothing to do, pays nothing for a win, places something no run
// ever met, or has a hazard with nothing on screen to show it. Each failure says why.

#include "platform/core/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct VerifyOptions {
    std::vector<int> levels;  // catalogue positions from 1; empty: all of them
    int seeds = 3;
    int jobs = 0;       // worker processes; 0: one per core
    uint64_t seed = 1;  // the first seed
    std::string reportDir = "verify-report";
    std::optional<std::string> contentDir;
    std::optional<std::string> dataDir;  // where the workers' save folders go
    double minSeconds = 30;
    double maxSeconds = 60;
    // The longest a careful win may go with no stack change, no coin and nothing within reach.
    double maxDeadAirSeconds = 6;
};

// args are those after "verify-levels".
platform::Result<VerifyOptions> ParseVerifyCommandLine(const std::vector<std::string>& args);

// Returns the exit code: 0 when every level passed, 1 when one did not or on an error.
int RunVerifyLevels(const VerifyOptions& options);

}  // namespace game
