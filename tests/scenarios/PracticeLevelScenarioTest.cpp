// The practice strip (shipped beside the catalogue, not in it) played as the fourth level of a
// copy of the shipped content: the real binary, headless, flapping to a steady rhythm through
// two machines and an obstacle.

#include "support/ScenarioRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using nlohmann::json;
using testing_support::ReadText;
using testing_support::RunScenario;
using testing_support::TempFolder;

TEST(PracticeLevelScenario, TheStackPaysForTwoMachinesAndTheObstacleIsHeard) {
    TempFolder content;
    std::filesystem::copy(SKIPPERHOP_SOURCE_CONTENT_DIR, content.path(),
                          std::filesystem::copy_options::recursive);
    json scene = json::parse(ReadText(content.File("scenes/Main.json")));
    for (json& obj : scene["objects"])
        if (obj["name"] == "Managers")
            for (json& c : obj["children"][0]["components"])
                if (c["type"] == "LevelPrefabs")
                    c["fields"]["levelPrefabs"][3] = "levels/PracticeEntry.json";
    std::ofstream(content.File("scenes/Main.json")) << scene.dump();

    TempFolder dir;
    const auto run =
        RunScenario(dir, {"--headless", "--input",
                          std::string(SKIPPERHOP_TEST_FIXTURES) + "/input/PracticeRun.json",
                          "--data-dir", dir.path(), "--content", content.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::string lastLevel;
    std::vector<int> counts;  // the stack count at every change during play
    std::vector<std::string> cleared;
    int hits = 0;
    int hitSounds = 0;
    int flaps = 0;
    bool playing = false;
    for (const json& line : run.trace) {
        const std::string kind = line["kind"];
        if (kind == "level") lastLevel = line["template"];
        if (kind == "page") playing = line["page"] == "Play";
        if (kind == "stack" && playing) counts.push_back(line["count"]);
        if (kind == "machineCleared") cleared.push_back(line["machine"]);
        if (kind == "event" && line["name"] == "ObstacleHandler.OnHitObstacle") ++hits;
        if (kind == "sound" && line["clip"] == "sounds/HitObstacle.wav") ++hitSounds;
        if (kind == "sound" && line["clip"] == "sounds/Flap.wav") {
            ++flaps;
            EXPECT_GE(line["pitch"].get<float>(), 0.9f);
            EXPECT_LE(line["pitch"].get<float>(), 1.1f);
        }
        EXPECT_NE(kind, "levelFinish") << line.dump();
    }
    EXPECT_EQ(lastLevel, "levels/Practice.json");
    // The machines are paid item by item; the crash into the obstacle costs items as well (one
    // at once, one more for each further 0.2 s of contact).
    EXPECT_EQ(counts, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(cleared,
              (std::vector<std::string>{"Level/Practice/Machine1", "Level/Practice/Machine2"}));
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(hitSounds, 1);
    EXPECT_GT(flaps, 10);
}
