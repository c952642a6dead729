// The real binary on a copy of the shipped content with one thing wrong in it: each mistake a
// designer can make with levels and the catalogue stops the game at start with one line that
// names the file, the object and the field, ahead of the lines of whatever else that makes
// wrong in the file, and exit 1. A mirroring negative scale still plays.

#include "support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

using nlohmann::json;
using testing_support::ReadText;
using testing_support::RunSkipperhop;
using testing_support::TempFolder;

namespace {

namespace fs = std::filesystem;

// The object of a level's root children with that name.
json& Child(json& level, const std::string& name) {
    // Returns a reference into the document, so an edit through it changes the JSON that is
    // written back. Children that carry no name of their own are skipped, and the first match
    // wins.
    for (json& c : level["root"]["children"])
        if (c.value("name", "") == name) return c;
    // Throwing makes an object renamed in the shipped content fail the test here, rather than
    // leave the file unedited and the case without its mistake.
    throw std::runtime_error("no child " + name);
}

// The catalogue component is looked for on the first child of Managers, so that child's position
// in the scene matters here. The reference leads to its fields, ready to be overwritten.
json& LevelPrefabs(json& scene) {
    for (json& obj : scene["objects"])
        if (obj["name"] == "Managers")
            for (json& c : obj["children"][0]["components"])
                if (c["type"] == "LevelPrefabs") return c["fields"];
    throw std::runtime_error("no LevelPrefabs");
}

// Drops the first child with that name. Unlike Child, a name that is not there changes nothing and
// raises nothing.
void RemoveChild(json& level, const std::string& name) {
    json& children = level["root"]["children"];
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].value("name", "") == name) {
            // Erasing shifts the later children down by one, so the loop stops here instead of
            // going on with a stale index.
            children.erase(i);
            return;
        }
}

// One mistake and the line it must produce. The edit works on the parsed JSON; the optional text
// edit then works on the serialized result.
struct BadContent {
    const char* what;
    const char* file;  // in the content folder
    std::function<void(json&)> edit;
    const char* line;  // what follows "skipperhop: <content>/<file>: "; empty: it plays
    // Needed for a mistake that parsed JSON cannot hold, such as the same key twice in one object.
    std::function<std::string(std::string)> text = nullptr;  // an edit of the written text
};

const BadContent kCases[] = {
    {"an empty catalogue", "scenes/Main.json",
     [](json& d) { LevelPrefabs(d)["levelPrefabs"] = json::array(); },
     "Managers/GameManager: LevelPrefabs.levelPrefabs: the level catalogue is empty"},
    {"an entry without a level", "levels/Catalogue3.json",
     [](json& d) { d["fields"]["levelPrefab"] = nullptr; },
     "ScriptableLevelPrefabs.levelPrefab: catalogue entry 3 names no level template"},
    {"a level with no way to end", "levels/Level1.json",
     [](json& d) {
         // Both have to go: the staircase and the kill zone are each a way to end the level, so
         // either one left behind would keep the level valid.
         RemoveChild(d, "LevelEnding");
         RemoveChild(d, "FallZone");
     },
     "Level1: the level has no way to end: no staircase (LevelEnding), treasure chest, finish "
     "line (Meta) or kill zone (LevelFailTrigger with fail)"},
    {"a level whose end is not tagged for the progress bar", "levels/Level1.json",
     [](json& d) { Child(d, "LevelEnding")["tag"] = "Untagged"; },
     "Level1: tag: nothing is tagged LevelEnding: the progress bar measures the way to it; tag "
     "the staircase, chest or finish line"},
    {"the tag on something that is not the end", "levels/Level1.json",
     [](json& d) { Child(d, "Ground")["tag"] = "LevelEnding"; },
     "Level1/Ground: tag: tagged LevelEnding but does not end the level (no LevelEnding, "
     "TreasureChest or Meta on it): the progress bar measures the way to it"},
    {"two tagged ends", "levels/Level2.json",
     [](json& d) {
         // Appended last, so the level's own chest is met first and the new one is reported as the
         // second.
         d["root"]["children"].push_back({{"template", "templates/TreasureChest.json"},
                                          {"name", "SecondChest"},
                                          {"tag", "LevelEnding"},
                                          {"transform", {{"position", {0, 0, 190}}}}});
     },
     "Level2/SecondChest: tag: a second object tagged LevelEnding (the first is "
     "Level2/TreasureChest): the progress bar would measure to either"},
    {"a negative collider size", "levels/Level1.json",
     [](json& d) {
         // Relies on the box collider being the first component of Ground.
         Child(d, "Ground")["components"][0]["fields"]["size"] = {1, -1, 1};
     },
     "Level1/Ground: BoxCollider.size: [1, -1, 1] is not at least [0, 0, 0]"},
    {"a mirroring negative scale", "levels/Level1.json",
     [](json& d) {
         // Negative on one axis only, which mirrors the object. The empty line below marks the
         // case as one that must play.
         Child(d, "Ground")["transform"]["scale"] = {-8, 1, 200};
     },
     ""},
    {"a gate operand too large", "levels/Level1.json",
     [](json& d) { Child(d, "Times2")["overrides"][0]["fields"]["amount"] = 2147483647; },
     "Level1/Times2: MultiplyGate.amount: 2147483647 is not at most 100"},
    {"a slow motion of no time (its ramp divides by it)", "scenes/Main.json",
     [](json& d) {
         for (json& obj : d["objects"])
             if (obj["name"] == "Managers")
                 for (json& c : obj["children"])
                     if (c["name"] == "SlowMotion") c["components"][0]["fields"]["duration"] = 0;
     },
     "Managers/SlowMotion: SlowMotionEffect.duration: 0 is not above 0"},
    {"a hoop operand too large", "levels/Level1.json",
     [](json& d) { Child(d, "Hoop")["overrides"][0]["fields"]["amount"] = 101; },
     "Level1/Hoop: Hoop.amount: 101 is not at most 100"},
    {"a path naming one of two namesakes", "scenes/Main.json",
     [](json& d) {
         // Renaming a sibling gives Canvas two children called TapToPlay, so a path that used to
         // lead to one object now fits two.
         for (json& obj : d["objects"])
             if (obj["name"] == "Canvas")
                 for (json& c : obj["children"])
                     if (c["name"] == "Progress") c["name"] = "TapToPlay";
     },
     "Managers/GameManager: GameManager.TapToPlay: the path 'Canvas/TapToPlay' is ambiguous: two "
     "siblings are named 'TapToPlay'"},
    {"a key written twice", "levels/Catalogue2.json", [](json&) {},
     "line 6, column 2: the key \"type\" appears twice in /",
     [](const std::string& text) { return "{\"type\": \"Other\"," + text.substr(1); }},
};

}  // namespace

// Runs the binary once per case on a fresh copy of the content and checks the exit code, the
// leading line and the form of the lines after it.
TEST(GameContentScenario, EachLevelMistakeIsOneLineAndExit1) {
    TempFolder dir;
    const fs::path content = fs::path(dir.path()) / "content";
    for (const BadContent& bad : kCases) {
        // Without this the previous case's mistake would still be in the folder and would be
        // reported along with the new one.
        fs::remove_all(content);
        fs::copy(SKIPPERHOP_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
        json doc = json::parse(ReadText((content / bad.file).string()));
        bad.edit(doc);
        // An indent of 1 puts each key on its own line after one space. The duplicate key case
        // counts on this layout: its second "type" key is reported at column 2.
        std::string text = doc.dump(1);
        if (bad.text) text = bad.text(text);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the binary reads it.
        std::ofstream(content / bad.file, std::ios::trunc) << text;

        const auto run = RunSkipperhop({"--headless", "--frames", "5", "--content",
                                        content.string(), "--data-dir", dir.File("data")});
        if (std::string(bad.line).empty()) {
            EXPECT_EQ(run.exitCode, 0) << bad.what << ": " << run.err;
            continue;
        }
        EXPECT_EQ(run.exitCode, 1) << bad.what;
        // The mistake leads; whatever else is wrong in the file follows, a line each.
        const std::string first = run.err.substr(0, run.err.find('\n') + 1);
        // Without a newline in the output, find gives npos, adding 1 wraps to 0, and the text
        // compared is empty.
        EXPECT_TRUE(
            testing_support::IsContentErrorLine(first, (content / bad.file).string(), bad.line))
            << bad.what << ": " << run.err;
        // The prefix stops at the content folder, so the lines that follow may name another file
        // in it, but a line of any other form fails.
        std::istringstream lines(run.err);
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(line.rfind("skipperhop: " + content.string(), 0), 0u) << line;
    }
}
