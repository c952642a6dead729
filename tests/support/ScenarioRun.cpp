/*
 * Runs the program with tracing on, parses its files into a ScenarioRun and searches that json on
 * request. The look-ups scan from the start on every call and return copies, so results stay valid
 * after the run is gone.
 */
#include "support/ScenarioRun.h"

#include <sstream>

namespace testing_support {

using nlohmann::json;

std::vector<json> ScenarioRun::Of(const std::string& kind) const {
    std::vector<json> out;
    for (const json& line : trace)
        if (line["kind"] == kind) out.push_back(line);
    return out;
}

std::vector<std::string> ScenarioRun::Events() const {
    std::vector<std::string> out;
    for (const json& e : Of("event")) out.push_back(e["name"]);
    return out;
}

// The dump argument is a position in the dumps array, not a frame number: with dumps at frames 40
// and 120, frame 120 is index 1.
json ScenarioRun::Field(size_t dump, const std::string& path, const std::string& type,
                        const std::string& field) const {
    // Objects may share a path; the first one with such a component answers.
    for (const json& scene : dumps["dumps"][dump]["scenes"])
        for (const json& obj : scene["objects"])
            if (obj["path"] == path)
                for (const json& c : obj["components"])
                    if (c["type"] == type) return c["fields"][field];
    return "missing";
}

json ScenarioRun::Object(size_t dump, const std::string& path) const {
    for (const json& scene : dumps["dumps"][dump]["scenes"])
        for (const json& obj : scene["objects"])
            if (obj["path"] == path) return obj;
    return nullptr;
}

// The exit code is handed on without a check, so callers have to look at it themselves. A missing
// trace file reads as empty text and leaves the trace empty.
ScenarioRun RunScenario(const TempFolder& dir, std::vector<std::string> args,
                        const std::string& dumpAt) {
    args.insert(args.end(), {"--trace", dir.File("trace.jsonl")});
    if (!dumpAt.empty())
        args.insert(args.end(), {"--dump", dir.File("dump.json"), "--dump-at", dumpAt});
    const RunResult r = RunSkipperhop(args);
    ScenarioRun run;
    run.exitCode = r.exitCode;
    run.err = r.err;
    std::istringstream lines(ReadText(dir.File("trace.jsonl")));
    for (std::string line; std::getline(lines, line);) run.trace.push_back(json::parse(line));
    // Parsed only if a dump was asked for, since parsing empty text throws.
    if (!dumpAt.empty()) run.dumps = json::parse(ReadText(dir.File("dump.json")));
    return run;
}

}  // namespace testing_support
