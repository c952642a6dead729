#pragma once
// skipperhop verify-levels: the autoplay bot plays every level of the catalogue (or the ones
// named) on several seeds, each run a world of its own in a worker process, all cores at once.
// It prints a table, writes report.json and one SVG plot per level, and fails when a level
// cannot be won, cannot be lost, or is not won within the allowed play time.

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
};

// args are those after "verify-levels".
platform::Result<VerifyOptions> ParseVerifyCommandLine(const std::vector<std::string>& args);

// Returns the exit code: 0 when every level passed, 1 when one did not or on an error.
int RunVerifyLevels(const VerifyOptions& options);

}  // namespace game
