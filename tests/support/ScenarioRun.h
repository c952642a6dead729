#pragma once
// One headless run of the skipperhop program, read back: its trace lines and its world dumps,
// with the look-ups the scenario tests ask of them.

#include "support/RunBinary.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

// json's destructor may allocate as it unwinds nested values, which the check counts as a throw
// from this struct's implicit destructor.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct ScenarioRun {
    int exitCode = -1;
    std::string err;
    std::vector<nlohmann::json> trace;
    nlohmann::json dumps;  // {"dumps": [...]} when the run dumped

    // Trace lines of one kind, in order.
    std::vector<nlohmann::json> Of(const std::string& kind) const;
    // The names of the events raised, in order.
    std::vector<std::string> Events() const;
    // A component's field in the dump taken at index; "missing" when there is no such field.
    nlohmann::json Field(size_t dump, const std::string& path, const std::string& type,
                         const std::string& field) const;
    // The object at path in the dump taken at index; null when there is none.
    nlohmann::json Object(size_t dump, const std::string& path) const;
};

// Runs the program with args, tracing into dir and, when dumpAt is given, dumping the world at
// those frames ("N" or "N,M,...").
ScenarioRun RunScenario(const TempFolder& dir, std::vector<std::string> args,
                        const std::string& dumpAt = "");

}  // namespace testing_support
