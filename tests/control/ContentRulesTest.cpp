// Bad values of the walking, mover and reaction components stop the content at start with
// one error naming the file, the object path and the field; values whose behaviour is
// defined (a platform speed of 0 is drawn at random) load.

#include "game/GameTypes.h"
#include "platform/content/ContentProject.h"
#include "platform/content/TypeRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Takes one component's JSON, or several separated by commas, and puts it on an object whose path
// is Level/Thing, the path the cases expect in their errors.
std::string SceneWith(const std::string& components) {
    return R"({"objects": [{"name": "Level", "children": [{"name": "Thing", "components": [)" +
           components + "]}]}]}";
}

// The files are keyed by their path inside the project. When file is empty the other three
// expectations are not looked at; otherwise message is only a part of the expected text, while the
// rest has to match in full.
struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    const char* file;  // "" when the content loads
    const char* objectPath;
    const char* field;
    const char* message;
};

std::vector<Case> Cases() {
    return {
        {"waypoint run at no speed",
         {{"scenes/Main.json",
           SceneWith(R"({"type": "StartWaypointRun", "fields": {"moveSpeed": 0}})")}},
         "scenes/Main.json",
         "Level/Thing",
         "StartWaypointRun.moveSpeed",
         "0 is not above 0"},
        // A bob of no period would divide by zero each frame.
        {"bobber of period 0",
         {{"scenes/Main.json", SceneWith(R"({"type": "Bobber", "fields": {"period": 0}})")}},
         "scenes/Main.json",
         "Level/Thing",
         "Bobber.period",
         "0 is not above 0"},
        {"light-bulb row without bulbs",
         {{"scenes/Main.json",
           SceneWith(
               R"({"type": "LightBulbColor", "fields": {"multiplyAmount": 3, "m_lightbulbMesh": []}})")}},
         "scenes/Main.json",
         "Level/Thing",
         "LightBulbColor.m_lightbulbMesh",
         "at least one bulb"},
        {"stair rays of negative reach",
         {{"scenes/Main.json",
           SceneWith(R"({"type": "StairClimb", "fields": {"maxDist": -0.5}})")}},
         "scenes/Main.json",
         "Level/Thing",
         "StairClimb.maxDist",
         "negative distance"},
        {"objects without their targets",
         {{"scenes/Main.json",
           SceneWith(
               R"({"type": "MoveOnTriggerEnter", "fields": {"m_objects": ["Level", "Level/Thing"], "targets": ["Level"]}})")}},
         "scenes/Main.json",
         "Level/Thing",
         "MoveOnTriggerEnter.targets",
         "2 objects but 1 targets"},
        {"an override that breaks a good template",
         {{"templates/Riser.json",
           R"({"root": {"name": "Riser", "components": [{"type": "MoveOnTriggerEnter", "fields": {"m_objects": ["Riser"], "targets": ["Riser"]}}]}})"},
          {"scenes/Main.json",
           R"({"objects": [{"name": "Level", "children": [{"template": "templates/Riser.json", "name": "Lift", "overrides": [{"component": "MoveOnTriggerEnter", "fields": {"targets": []}}]}]}]})"}},
         "scenes/Main.json",
         "Level/Lift",
         "MoveOnTriggerEnter.targets",
         "1 objects but 0 targets"},
        // Speeds of 0 hold the swing and the rise where they are; paths of one point, and more
        // targets than objects (the extra ones unused), are what the designer wrote.
        {"movers at speed 0, one-point paths, spare targets",
         {{"scenes/Main.json",
           SceneWith(
               R"({"type": "MoveBetweenPoints", "fields": {"moveSpeed": 0}}, {"type": "MoveUp", "fields": {"dy": 2, "moveSpeed": 0}}, {"type": "Waypoints", "fields": {"waypoints": ["Level"]}}, {"type": "LerpMultipleWaypoints"}, {"type": "MoveOnTriggerEnter", "fields": {"m_objects": ["Level"], "targets": ["Level", "Level/Thing"]}})")}},
         "",
         "",
         "",
         ""},
        {"a platform speed of 0 is drawn at start",
         {{"scenes/Main.json", SceneWith(R"({"type": "MovingPlatform", "fields": {"speed": 0}})")}},
         "",
         "",
         "",
         ""},
    };
}

// Writes each case out as a small project on disk and opens it, so the values take the same way
// through files, templates and overrides as real content. The component types have to be
// registered before the first project is opened.
TEST(ContentRules, BadMoverAndReactionValuesNameFileObjectAndField) {
    game::RegisterTypes();
    // The process id keeps test runs that go on at the same time out of each other's files.
    const fs::path base =
        fs::temp_directory_path() / ("skipperhop_content_rules_" + std::to_string(getpid()));
    size_t index = 0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const fs::path dir = base / std::to_string(index++);
        // A failed ASSERT below returns before the final cleanup, so files of an earlier run with
        // the same process id may still be here.
        fs::remove_all(dir);
        std::map<std::string, std::string> files = {
            {"project.json", R"({"scenes": ["scenes/Main.json"]})"}};
        // Copied in after the default project file, so a case could bring its own project.json and
        // replace it.
        for (const auto& [path, text] : c.files) files[path] = text;
        for (const auto& [path, text] : files) {
            fs::create_directories((dir / path).parent_path());
            // The stream is a temporary that closes at the end of this statement, so the text is
            // on disk before the project is opened.
            std::ofstream(dir / path, std::ios::binary) << text;
        }
        const auto project = platform::ContentProject::Open(dir);
        if (std::string(c.file).empty()) {
            EXPECT_TRUE(project) << project.error().ToString();
            continue;
        }
        // Has to stop the test here, since a project that loaded has no error to read below.
        ASSERT_FALSE(project);
        const platform::ContentError& error = project.error();
        EXPECT_EQ(error.file, c.file) << error.ToString();
        EXPECT_EQ(error.objectPath, c.objectPath) << error.ToString();
        EXPECT_EQ(error.field, c.field) << error.ToString();
        // Only a part is searched for, so the wording around it may change; for the targets case
        // that part includes both counts, 2 and 1.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.ToString();
    }
    fs::remove_all(base);
}

// Every component type content can add is placed somewhere in the shipped content, so each
// one is met in play. Abstract bases (Collider) only lend their fields to the types built on
// them and cannot be added, so they are not counted.
TEST(ContentRules, EveryTypeContentCanAddIsPlacedInTheShippedContent) {
    // A registry of its own: the global one also holds the types other tests of this process
    // register for themselves.
    platform::TypeRegistry registry;
    game::RegisterTypes(registry);
    const auto names = registry.ComponentNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Collider"), 0) << "an abstract base";
    EXPECT_EQ(std::count(names.begin(), names.end(), "BoxCollider"), 1);

    std::set<std::string> placed;
    const auto collect = [&](const auto& self, const nlohmann::json& node) -> void {
        if (node.is_object()) {
            if (const auto type = node.find("type"); type != node.end() && type->is_string())
                placed.insert(type->get<std::string>());
            for (const auto& item : node.items()) self(self, item.value());
        } else if (node.is_array()) {
            for (const nlohmann::json& item : node) self(self, item);
        }
    };
    for (const auto& entry : fs::recursive_directory_iterator(SKIPPERHOP_SOURCE_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        collect(collect, nlohmann::json::parse(in, nullptr, false));
    }
    for (const std::string& name : names)
        EXPECT_EQ(placed.count(name), 1u)
            << "The component type `" << name
            << "` is registered (game/GameTypes.cpp or platform/content/BuiltinComponents.cpp)"
               " but no JSON file under content/ places it.\n"
               "Why: every type a designer can add must be one a player meets, so the scenario"
               " tests play it and nothing registered is dead weight.\n"
               "Fix: place it in a shipped level, template or scene (\"type\": \""
            << name
            << "\") and play it in a scenario test of the binary; a type only a test needs is"
               " registered in that test's own TypeRegistry instead. See CONTRIBUTING.md,"
               " \"Adding a component\".";
}

}  // namespace
