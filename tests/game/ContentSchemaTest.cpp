// The editor's JSON Schema: the shipped file is what the program generates, a standard
// validator (Debian's python3-jsonschema) passes every shipped content file against it and
// fails a file with a wrong kind, an unknown field and a value out of range, and the limits of
// the field tables reach it as numbers.

#include "game/ContentSchema.h"
#include "game/GameTypes.h"
#include "platform/content/AssetDatabase.h"
#include "platform/input/ScriptedInput.h"
#include "support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using nlohmann::json;
using testing_support::ReadText;
using testing_support::RunSkipperhop;
using testing_support::TempFolder;

namespace {

const std::string kContent = SKIPPERHOP_SOURCE_CONTENT_DIR;
const std::string kShippedSchema = kContent + "/../schema/content.schema.json";
const std::string kValidator =
    std::string(SKIPPERHOP_TEST_FIXTURES) + "/../schema/validate_content.py";

struct Validation {
    int exitCode = -1;
    std::string out;
};

Validation Validate(const std::string& target) {
    TempFolder dir;
    const std::string command = "python3 '" + kValidator + "' '" + kShippedSchema + "' '" + target +
                                "' >'" + dir.File("out") + "' 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(dir.File("out"))};
}

}  // namespace

TEST(ContentSchema, TheShippedSchemaIsWhatTheProgramGenerates) {
    const auto run = RunSkipperhop({"describe-types", "--json-schema"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(json::parse(run.out) == json::parse(ReadText(kShippedSchema)))
        << "regenerate it: skipperhop describe-types --json-schema > schema/content.schema.json";
}

TEST(ContentSchema, EveryShippedContentFileValidates) {
    const Validation v = Validate(kContent);
    EXPECT_EQ(v.exitCode, 0) << v.out;
    EXPECT_NE(v.out.find(" passed, 0 failed"), std::string::npos) << v.out;
}

TEST(ContentSchema, AWrongKindAnUnknownFieldAndAValueOutOfRangeEachFailIt) {
    const Validation v =
        Validate(std::string(SKIPPERHOP_TEST_FIXTURES) + "/schema/ThreeMistakes.json");
    EXPECT_EQ(v.exitCode, 1) << v.out;
    for (const char* expected :
         {"/root/children/0/overrides/0/fields: Additional properties are not allowed ('amuont'",
          "/root/children/1/overrides/0/fields/amount: 'five' is not of type 'integer'",
          "/root/children/2/overrides/0/fields/amount: 500 is greater than the maximum of 100"}) {
        EXPECT_NE(v.out.find(expected), std::string::npos) << expected << "\n" << v.out;
    }
}

TEST(ContentSchema, FieldsCarryTheirTablesLimitsEnumsReferencesAndDefaults) {
    game::RegisterTypes();
    const json schema = game::ContentSchema(platform::TypeRegistry::Global());
    const json& defs = schema["$defs"];
    const auto field = [&](const std::string& type, const std::string& name) {
        return defs["fields." + type]["properties"][name];
    };
    EXPECT_EQ(field("MultiplyGate", "amount")["maximum"], 100);
    EXPECT_EQ(field("MultiplyGate", "amount")["type"], "integer");
    EXPECT_EQ(field("Rigidbody", "mass")["exclusiveMinimum"], 0);
    EXPECT_EQ(field("Rigidbody", "mass")["default"], 1);
    EXPECT_EQ(field("AudioSource", "volume")["minimum"], 0);
    EXPECT_EQ(field("AudioSource", "volume")["maximum"], 1);
    // A Vec3 limit lands on every part of both of its forms.
    const json size = field("BoxCollider", "size");
    EXPECT_EQ(size["oneOf"][0]["prefixItems"][2]["minimum"], 0);
    EXPECT_EQ(size["oneOf"][1]["properties"]["z"]["minimum"], 0);
    const json signum = field("MultiplyGate", "signum")["enum"];
    EXPECT_NE(std::find(signum.begin(), signum.end(), "Divide"), signum.end());
    EXPECT_EQ(field("SoundManager", "stackUpSounds")["minItems"], 1);
    EXPECT_TRUE(field("MultiplyGate", "text").contains("pattern"));
    EXPECT_TRUE(defs["assetFields.ScriptableLevelPrefabs"]["properties"]["levelPrefab"].contains(
        "pattern"));
    // Every field says what it is, in its own words or by its kind.
    for (const auto& [name, def] : defs.items()) {
        if (name.rfind("fields.", 0) != 0) continue;
        for (const auto& [f, s] : def["properties"].items())
            EXPECT_FALSE(s.value("description", "").empty()) << name << "." << f;
    }
}

// A field without its own line would show only its kind in an editor's hover.
TEST(ContentSchema, EveryFieldAndProjectSettingSaysWhatItIsFor) {
    // The game's types alone: the global registry also holds other tests' types of their own.
    platform::TypeRegistry registry;
    game::RegisterTypes(registry);
    for (const std::string& name : registry.ComponentNames()) {
        for (const auto& field : registry.FindComponent(name)->table().fields())
            EXPECT_FALSE(field->description().empty()) << name << "." << field->name();
    }
    for (const std::string& name : registry.DataAssetNames()) {
        for (const auto& field : registry.FindDataAsset(name)->table().fields())
            EXPECT_FALSE(field->description().empty()) << name << "." << field->name();
    }
    // Every key of project.json at any depth, the layer list's items aside.
    std::vector<std::pair<std::string, json>> open = {
        {"project", game::ContentSchema(registry)["$defs"]["project"]}};
    while (!open.empty()) {
        auto [where, schema] = std::move(open.back());
        open.pop_back();
        if (schema.contains("items")) open.emplace_back(where + "[]", schema["items"]);
        if (!schema.contains("properties")) continue;
        for (const auto& [key, property] : schema["properties"].items()) {
            EXPECT_FALSE(property.value("description", "").empty()) << where << "." << key;
            std::string path = where;
            path.append(".").append(key);
            open.emplace_back(std::move(path), property);
        }
    }
}

TEST(ContentSchema, TheLoaderIgnoresTheSchemaKey) {
    const auto doc = platform::AssetDatabase::ParseJson(
        R"({"$schema": "../schema/content.schema.json", "color": [1, 0, 0, 1]})", "m.json");
    EXPECT_FALSE(doc->contains("$schema"));
    EXPECT_TRUE(doc->contains("color"));
    EXPECT_TRUE(platform::ScriptedInput::Parse(R"({"$schema": "s.json", "end": 5, "events": []})",
                                               "t.json"));
    EXPECT_THROW(
        platform::AssetDatabase::ParseJson(R"({"$schema": 3, "color": [1, 0, 0]})", "m.json"),
        platform::ContentException);
}
