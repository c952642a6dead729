/*
 * Walks the plan of scene 0 for LevelPrefabs components, loads each catalogue entry they list, and
 * inspects the plan of the level template behind it. A level must first hold something that
 * finishes it, then pass the check of its LevelEnding tag. The helpers only read plans and hand
 * back a path, a field or a verdict; CheckGameContent turns those into a ContentError. Checking
 * stops at the first error, so a run reports one problem at a time.
 */
#include "game/ContentChecks.h"

#include "flow/ScriptableLevelPrefabs.h"
#include "platform/content/ContentProject.h"
#include "platform/content/Field.h"
#include "platform/content/ObjectPlan.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

using namespace platform;

namespace {

// Builds the path from the object up to its root by putting each parent in front: a node "Chest"
// under "Level" starts as "Chest", becomes "/Chest", then "Level/Chest". A negative parent index
// marks a root and ends the walk.
std::string NodePath(const ObjectPlan& plan, size_t index) {
    std::string path = plan.nodes[index].name;
    for (int32_t p = plan.nodes[index].parent; p >= 0;
         p = plan.nodes[static_cast<size_t>(p)].parent)
        path.insert(0, "/").insert(0, plan.nodes[static_cast<size_t>(p)].name);
    return path;
}

// The value a planned component ends up with for a field (the last one written), if any.
const PlannedField* Value(const PlannedComponent& c, std::string_view field) {
    // There is no early exit on a match, so a later write of the same field replaces an earlier
    // one. The result points into c.fields and is valid only as long as that list is.
    const PlannedField* found = nullptr;
    for (const PlannedField& f : c.fields)
        if (f.field && f.field->name() == field) found = &f;
    return found;
}

// Whether a level's plan holds something that finishes it.
bool HasEnding(const ObjectPlan& plan) {
    for (const PlanNode& node : plan.nodes) {
        // An ending on an inactive object does not count.
        if (!node.active) continue;
        for (const PlannedComponent& c : node.components) {
            const std::string& type = c.type->name();
            if (type == "LevelEnding" || type == "TreasureChest" || type == "Meta") return true;
            if (type == "LevelFailTrigger") {
                // The trigger counts only when the plan itself writes fail as true. With no
                // written value, or one that is not a boolean, the search goes on.
                const PlannedField* fail = Value(c, "fail");
                if (fail && fail->value && fail->value->is_boolean() && fail->value->get<bool>())
                    return true;
            }
        }
    }
    return false;
}

// Narrower than HasEnding: a LevelFailTrigger is left out, and the node's active flag is not
// looked at, so the caller tests that itself.
bool EndsTheLevel(const PlanNode& node) {
    for (const PlannedComponent& c : node.components) {
        const std::string& type = c.type->name();
        if (type == "LevelEnding" || type == "TreasureChest" || type == "Meta") return true;
    }
    return false;
}

// The progress bar measures the way to the one active object tagged LevelEnding; it has to be
// there, be the level's end (where it has a staircase, chest or finish line), and be alone. Empty
// when all is well, else what is wrong and where.
std::pair<std::string, std::string> CheckEndingTag(const ObjectPlan& plan) {
    // A level that only ends in a kill zone (a practice run) may tag a plain marker.
    const bool hasEnd = std::any_of(plan.nodes.begin(), plan.nodes.end(),
                                    [](const PlanNode& n) { return n.active && EndsTheLevel(n); });
    // Index of the first accepted object; optional because 0 is a valid index.
    std::optional<size_t> tagged;
    for (size_t n = 0; n < plan.nodes.size(); ++n) {
        const PlanNode& node = plan.nodes[n];
        if (!node.active || node.tag != "LevelEnding") continue;
        // Tested before the duplicate check, so with a tagged chest at node 3 and a tagged plain
        // object at node 7, the message for node 7 says that it does not end the level.
        if (hasEnd && !EndsTheLevel(node))
            return {NodePath(plan, n),
                    "tagged LevelEnding but does not end the level (no LevelEnding, TreasureChest "
                    "or Meta on it): the progress bar measures the way to it"};
        if (tagged)
            return {NodePath(plan, n), "a second object tagged LevelEnding (the first is " +
                                           NodePath(plan, *tagged) +
                                           "): the progress bar would measure to either"};
        tagged = n;
    }
    // No object is at fault here, so the error names the plan's first node, or an empty path when
    // the plan has none.
    if (!tagged)
        return {plan.nodes.empty() ? "" : plan.nodes[0].name,
                "nothing is tagged LevelEnding: the progress bar measures the way to it; tag the "
                "staircase, chest or finish line"};
    return {};
}

}  // namespace

Result<void, ContentError> CheckGameContent(ContentProject& project) {
    const ObjectPlan* scene = project.scene(0);
    if (!scene) return Ok();
    // Fallback for errors about a list that was never written, which has no scope to name a file.
    const std::string sceneFile =
        project.settings().scenes.empty() ? "" : project.settings().scenes[0];
    for (size_t n = 0; n < scene->nodes.size(); ++n) {
        for (const PlannedComponent& c : scene->nodes[n].components) {
            if (c.type->name() != "LevelPrefabs") continue;
            const std::string where = NodePath(*scene, n);
            const PlannedField* list = Value(c, "levelPrefabs");
            // The scope of the winning value tells which file wrote it, so the error points there.
            const std::string file = list ? scene->scopes[list->scope].file : sceneFile;
            if (!list || !list->value || !list->value->is_array() || list->value->empty())
                return Fail(ContentError{file, where, "LevelPrefabs.levelPrefabs",
                                         "the level catalogue is empty"});
            for (size_t i = 0; i < list->value->size(); ++i) {
                const nlohmann::json& entryPath = (*list->value)[i];
                const std::string field = "LevelPrefabs.levelPrefabs[" + std::to_string(i) + "]";
                // Has to come before get<std::string>, which throws on a value that is not a
                // string, such as null.
                if (!entryPath.is_string())
                    return Fail(ContentError{file, where, field, "a catalogue entry is missing"});
                const std::string entryFile = entryPath.get<std::string>();
                auto entry = project.assets().Get<ScriptableLevelPrefabs>(entryFile);
                if (!entry) return Fail(entry.error());
                if (!(*entry)->levelPrefab)
                    return Fail(ContentError{
                        // The message counts from 1 while the field path above counts from 0:
                        // levelPrefabs[2] is catalogue entry 3.
                        entryFile, "", "ScriptableLevelPrefabs.levelPrefab",
                        "catalogue entry " + std::to_string(i + 1) + " names no level template"});
                const Template& level = *(*entry)->levelPrefab;
                // Goes before the tag check, so a level without any ending is reported as such and
                // not as a missing tag.
                if (!HasEnding(level.plan()))
                    return Fail(ContentError{
                        level.path(), level.plan().nodes.empty() ? "" : level.plan().nodes[0].name,
                        "",
                        "the level has no way to end: no staircase (LevelEnding), treasure chest, "
                        "finish line (Meta) or kill zone (LevelFailTrigger with fail)"});
                if (auto [path, wrong] = CheckEndingTag(level.plan()); !wrong.empty())
                    return Fail(ContentError{level.path(), path, "tag", wrong});
            }
        }
    }
    // A scene without a LevelPrefabs component passes too.
    return Ok();
}

}  // namespace game
