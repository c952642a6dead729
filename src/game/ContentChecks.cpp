#include "game/ContentChecks.h"

#include "flow/ScriptableLevelPrefabs.h"
#include "platform/content/ContentProject.h"
#include "platform/content/Field.h"
#include "platform/content/ObjectPlan.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"

#include <string>
#include <vector>

namespace game {

using namespace platform;

namespace {

std::string NodePath(const ObjectPlan& plan, size_t index) {
    std::string path = plan.nodes[index].name;
    for (int32_t p = plan.nodes[index].parent; p >= 0;
         p = plan.nodes[static_cast<size_t>(p)].parent)
        path = plan.nodes[static_cast<size_t>(p)].name + "/" + path;
    return path;
}

// The value a planned component ends up with for a field (the last one written), if any.
const PlannedField* Value(const PlannedComponent& c, std::string_view field) {
    const PlannedField* found = nullptr;
    for (const PlannedField& f : c.fields)
        if (f.field && f.field->name() == field) found = &f;
    return found;
}

// Whether a level's plan holds something that finishes it.
bool HasEnding(const ObjectPlan& plan) {
    for (const PlanNode& node : plan.nodes) {
        if (!node.active) continue;
        for (const PlannedComponent& c : node.components) {
            const std::string& type = c.type->name();
            if (type == "LevelEnding" || type == "TreasureChest" || type == "Meta") return true;
            if (type == "LevelFailTrigger") {
                const PlannedField* fail = Value(c, "fail");
                if (fail && fail->value && fail->value->is_boolean() && fail->value->get<bool>())
                    return true;
            }
        }
    }
    return false;
}

}  // namespace

Result<void, ContentError> CheckGameContent(ContentProject& project) {
    const ObjectPlan* scene = project.scene(0);
    if (!scene) return Ok();
    const std::string sceneFile =
        project.settings().scenes.empty() ? "" : project.settings().scenes[0];
    for (size_t n = 0; n < scene->nodes.size(); ++n) {
        for (const PlannedComponent& c : scene->nodes[n].components) {
            if (c.type->name() != "LevelPrefabs") continue;
            const std::string where = NodePath(*scene, n);
            const PlannedField* list = Value(c, "levelPrefabs");
            const std::string file = list ? scene->scopes[list->scope].file : sceneFile;
            if (!list || !list->value || !list->value->is_array() || list->value->empty())
                return Fail(ContentError{file, where, "LevelPrefabs.levelPrefabs",
                                         "the level catalogue is empty"});
            for (size_t i = 0; i < list->value->size(); ++i) {
                const nlohmann::json& entryPath = (*list->value)[i];
                const std::string field = "LevelPrefabs.levelPrefabs[" + std::to_string(i) + "]";
                if (!entryPath.is_string())
                    return Fail(ContentError{file, where, field, "a catalogue entry is missing"});
                const std::string entryFile = entryPath.get<std::string>();
                auto entry = project.assets().Get<ScriptableLevelPrefabs>(entryFile);
                if (!entry) return Fail(entry.error());
                if (!(*entry)->levelPrefab)
                    return Fail(ContentError{
                        entryFile, "", "ScriptableLevelPrefabs.levelPrefab",
                        "catalogue entry " + std::to_string(i + 1) + " names no level template"});
                const Template& level = *(*entry)->levelPrefab;
                if (!HasEnding(level.plan()))
                    return Fail(ContentError{
                        level.path(), level.plan().nodes.empty() ? "" : level.plan().nodes[0].name,
                        "",
                        "the level has no way to end: no staircase (LevelEnding), treasure chest, "
                        "finish line (Meta) or kill zone (LevelFailTrigger with fail)"});
            }
        }
    }
    return Ok();
}

}  // namespace game
