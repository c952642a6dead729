// What designers read about content matches the code: describe-types is the registry's field
// tables, and every JSON example in content/README.md passes the content check.

#include "game/ContentChecks.h"
#include "game/DescribeTypes.h"
#include "game/GameTypes.h"
#include "platform/content/ContentProject.h"
#include "platform/content/DataAsset.h"
#include "platform/content/Field.h"
#include "platform/content/Template.h"
#include "platform/input/ScriptedInput.h"
#include "support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

using nlohmann::json;
using namespace platform;
using testing_support::ReadText;
using testing_support::RunSkipperhop;
using testing_support::TempFolder;

namespace fs = std::filesystem;

TEST(DescribeTypes, TheProgramPrintsEveryRegisteredTypeWithItsTable) {
    // The program's own types; other tests may register more in the global registry, whose
    // tables (and the names in their labels) are the ones compared.
    TypeRegistry own;
    game::RegisterTypes(own);
    game::RegisterTypes();
    const TypeRegistry& registry = TypeRegistry::Global();
    const auto run = RunSkipperhop({"describe-types", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json printed = json::parse(run.out);

    // The loop only visits what was printed, so it cannot notice a type the program leaves out.
    // This count, compared with the size of own below, catches that.
    size_t described = 0;
    for (const json& type : printed["components"]) {
        const ComponentType* registered = registry.FindComponent(type["name"].get<std::string>());
        ASSERT_NE(registered, nullptr)
            << "describe-types lists " << type["name"] << ", which is not registered";
        const auto& fields = registered->table().fields();
        // The size is asserted, not just expected, because the loop below indexes the printed
        // array by the table's positions, and reading past the end of a const json array is
        // undefined.
        ASSERT_EQ(type["fields"].size(), fields.size())
            << type["name"] << ": describe-types must print every field of the type's table,"
            << " since designers write content from it (content/README.md points there)";
        for (size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(type["fields"][i]["name"], fields[i]->name());
            EXPECT_EQ(type["fields"][i]["kind"], fields[i]->Label());
            // The field's own limits, then those of the rules over it that name one.
            json limits = fields[i]->Limits();
            // The arrays are compared in order, so the program must print a field's own limits
            // first and then those of the rules, in the order the table holds them. A rule with an
            // empty limit text adds nothing to the expected array.
            for (const FieldRule& rule : registered->table().rules())
                if (rule.field == fields[i]->name() && !rule.limit.empty())
                    limits.push_back(rule.limit);
            EXPECT_EQ(type["fields"][i]["limits"], limits) << fields[i]->name();
        }
        ++described;
    }
    EXPECT_EQ(described, own.ComponentNames().size());
    EXPECT_EQ(printed["dataAssets"].size(), own.DataAssetNames().size());

    // A few entries a designer relies on, as they read.
    const auto field = [&](const std::string& type, const std::string& name) {
        // Gives a copy of the first matching entry, or null when the type or the field is missing.
        // Looking up "limits" in that null gives null again, so a missing entry fails the
        // comparison.
        for (const json& t : printed["components"])
            if (t["name"] == type)
                for (const json& f : t["fields"])
                    if (f["name"] == name) return f;
        return json();
    };
    EXPECT_EQ(field("MultiplyGate", "amount")["limits"], json({"at most 100"}));
    EXPECT_EQ(field("Hoop", "amount")["limits"], json({"at most 100"}));
    EXPECT_NE(field("MultiplyGate", "signum")["kind"].get<std::string>().find("Divide"),
              std::string::npos);
    EXPECT_EQ(field("BoxCollider", "size")["default"], json({1.0, 1.0, 1.0}));
    EXPECT_EQ(field("AudioSource", "volume")["limits"], json({"in 0..1"}));
    EXPECT_EQ(field("MoveOnTriggerEnter", "targets")["limits"],
              json({"at least as many as m_objects"}));
    EXPECT_EQ(field("StartWaypointRun", "moveSpeed")["limits"], json({"above 0"}));
    // A field without limits must print an empty array; a missing key would read as null and fail
    // here.
    EXPECT_EQ(field("MoveBetweenPoints", "moveSpeed")["limits"], json::array());
    for (const json& t : printed["components"]) {
        if (t["name"] == "ActivateRagdoll") {
            EXPECT_EQ(t["callable"], json::parse(R"([{"name": "SpawnRagdoll",
                                                      "argument": "an object path"}])"));
        }
    }

    // Without --json the same command prints Markdown. The row below holds name, kind, default,
    // limits and description in that order, so changing the columns or the wording of that
    // description breaks this check.
    const auto markdown = RunSkipperhop({"describe-types"});
    ASSERT_EQ(markdown.exitCode, 0);
    EXPECT_NE(markdown.out.find("### TindlMachine\n"), std::string::npos);
    EXPECT_NE(markdown.out.find("| `amount` | int32 | `0` | at most 100 | how many items the "
                                "operation adds, takes, multiplies or divides by |"),
              std::string::npos);
}

// Works in three passes: collect the fenced blocks, write those that name a file into a scratch
// copy of the content and open it, then load each block by its kind. The project is opened after
// the writing so that examples can refer to one another's files.
TEST(DesignerReadme, EveryJsonExamplePassesTheContentCheck) {
    game::RegisterTypes();
    const std::string readme = ReadText(std::string(SKIPPERHOP_SOURCE_CONTENT_DIR) + "/README.md");
    struct Block {
        std::string file;  // where the README puts it, if it says
        json doc;
        int line;
    };
    std::vector<Block> blocks;
    // Group 1 is the rest of the fence line with its leading space, group 2 the body. The body
    // matches lazily, so it ends at the first closing fence and does not swallow the next block.
    const std::regex fence("```json( [^\\n]*)?\\n([\\s\\S]*?)```");
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), fence);
         it != std::sregex_iterator(); ++it) {
        const int line =
            1 + static_cast<int>(std::count(readme.begin(), readme.begin() + it->position(), '\n'));
        // With exceptions turned off, bad JSON comes back as a discarded value, which lets the
        // failure below name the README line.
        const json doc = json::parse((*it)[2].str(), nullptr, false);
        ASSERT_FALSE(doc.is_discarded())
            << "content/README.md line " << line << ": a ```json block that is not JSON; "
            << "designers copy these examples, so each must load as it stands";
        std::string file = (*it)[1].str();
        // Drops the space kept in group 1, so " levels/MyLevel.json" becomes a path relative to
        // the content folder. A bare fence leaves the name empty.
        if (!file.empty()) file.erase(0, 1);
        blocks.push_back({file, doc, line});
    }
    // Guards against a pattern that matches little or nothing, since the loops below would then
    // pass without checking anything.
    ASSERT_GE(blocks.size(), 8u);

    // The examples that say where they go are written there, in a copy of the shipped content.
    TempFolder dir;
    const fs::path content = fs::path(dir.path()) / "content";
    fs::copy(SKIPPERHOP_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before Open reads them. A stream makes no folders: a named file has to go into one
    // the shipped content already has.
    for (const Block& b : blocks)
        if (!b.file.empty()) std::ofstream(content / b.file) << b.doc.dump(1);
    auto opened = ContentProject::Open(content);
    ASSERT_TRUE(opened) << opened.error().ToString();
    ContentProject& project = **opened;

    for (const Block& b : blocks) {
        const std::string name = b.file.empty() ? "README line " + std::to_string(b.line) : b.file;
        SCOPED_TRACE(name);
        const json& d = b.doc;
        try {
            // The kind is decided by the top-level keys, and the first match wins: root is a
            // template, objects a scene, type with fields a data asset, events an input timeline.
            // What is left must be a project file with scenes. A ContentException becomes a
            // failure of that block alone, so the remaining examples are still checked.
            if (d.contains("root")) {
                const auto level = Template::FromDocument(project.assets(), name, d);
                EXPECT_GT(level->objectCount(), 0u);
            } else if (d.contains("objects")) {
                auto planned = project.PlanScene(name, d);
                EXPECT_TRUE(planned) << planned.error().ToString();
            } else if (d.contains("type") && d.contains("fields")) {
                EXPECT_NE(DataAsset::FromDocument(project.assets(), name,
                                                  std::make_shared<const json>(d)),
                          nullptr);
            } else if (d.contains("events")) {
                auto timeline = ScriptedInput::Parse(d.dump(), name);
                EXPECT_TRUE(timeline) << timeline.error();
            } else {
                EXPECT_TRUE(d.contains("scenes")) << "an example of no known kind";
            }
        } catch (const ContentException& e) {
            ADD_FAILURE() << e.error().ToString();
        }
    }

    // The level the README builds passes the game's own checks once it is in the catalogue.
    json scene = json::parse(ReadText((content / "scenes/Main.json").string()));
    // Cuts the level list in the scratch scene down to one entry. That entry is then pointed at
    // levels/MyLevel.json, which makes the README's level the only one in the catalogue.
    for (json& obj : scene["objects"])
        if (obj["name"] == "Managers")
            for (json& c : obj["children"][0]["components"])
                if (c["type"] == "LevelPrefabs")
                    c["fields"]["levelPrefabs"] = {"levels/Catalogue18.json"};
    std::ofstream(content / "scenes/Main.json") << scene.dump();
    json entry = json::parse(ReadText((content / "levels/Catalogue18.json").string()));
    entry["fields"]["levelPrefab"] = "levels/MyLevel.json";
    std::ofstream(content / "levels/Catalogue18.json") << entry.dump();
    // Opened a second time because the first project was opened before the scene and the catalogue
    // entry were edited.
    auto withLevel = ContentProject::Open(content);
    ASSERT_TRUE(withLevel) << withLevel.error().ToString();
    const auto checked = game::CheckGameContent(**withLevel);
    EXPECT_TRUE(checked) << checked.error().ToString();
}
