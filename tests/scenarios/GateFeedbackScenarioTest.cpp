// What a player sees at a gate on the shipped content: every gate the bot takes bursts and
// shows the change it made to the stack rising from it.

#include "support/ScenarioRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using nlohmann::json;
using testing_support::RunScenario;
using testing_support::TempFolder;

namespace {

// The rising labels shown in the dump taken at index.
std::vector<std::string> RisingWords(const testing_support::ScenarioRun& run, size_t dump) {
    std::vector<std::string> words;
    for (const json& scene : run.dumps["dumps"][dump]["scenes"]) {
        for (const json& obj : scene["objects"]) {
            if (!obj["activeInHierarchy"].get<bool>()) continue;
            if (obj["path"].get<std::string>().rfind("RisingScores/", 0) != 0) continue;
            for (const json& c : obj["components"])
                if (c["type"] == "WorldText") words.push_back(c["fields"]["text"]);
        }
    }
    return words;
}

TEST(GateFeedbackScenario, EveryGateTakenBurstsAndRaisesItsChangeToTheStack) {
    // Played to win the bot takes the gates that add and multiply, played to lose those that
    // take away.
    for (const std::string goal : {"win", "lose"}) {
        SCOPED_TRACE(goal);
        const auto run = [&](const TempFolder& dir, const std::string& dumpAt) {
            return RunScenario(dir,
                               {"--headless", "--autoplay", "--goal", goal, "--frames", "1800",
                                "--data-dir", dir.path()},
                               dumpAt);
        };
        TempFolder first;
        const auto played = run(first, "");
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const std::vector<json> gates = played.Of("gate");
        ASSERT_FALSE(gates.empty());
        std::string dumpAt;
        for (const json& gate : gates) {
            bool burst = false;
            for (const json& p : played.Of("particles"))
                burst |= p["frame"] == gate["frame"] &&
                         p["emitter"] == gate["gate"].get<std::string>() + "/Burst";
            EXPECT_TRUE(burst) << gate.dump();
            dumpAt += (dumpAt.empty() ? "" : ",") + std::to_string(gate["frame"].get<int>() + 1);
        }

        // The same run again, looked at on the frame after each gate.
        TempFolder second;
        const auto seen = run(second, dumpAt);
        ASSERT_EQ(seen.exitCode, 0) << seen.err;
        ASSERT_EQ(seen.Of("gate").size(), gates.size()) << "the bot flies the same course";
        for (size_t i = 0; i < gates.size(); ++i) {
            const int change = gates[i]["after"].get<int>() - gates[i]["before"].get<int>();
            ASSERT_NE(change, 0) << gates[i].dump();
            const std::string shown = (change > 0 ? "+" : "-") + std::to_string(std::abs(change));
            const std::vector<std::string> words = RisingWords(seen, i);
            EXPECT_NE(std::find(words.begin(), words.end(), shown), words.end())
                << gates[i].dump() << " shows " << json(words).dump();
        }
    }
}

}  // namespace
