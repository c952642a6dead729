#pragma once
// A scene or template, checked and ready to build: its objects in hierarchy order (parents
// before children) with their components and field values, template instances expanded and
// their overrides in place. Every value in it has been checked against its field, every path
// it names exists, every asset it names is loaded, so building it cannot fail.

#include "platform/content/Asset.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {

class ComponentType;
class Field;
struct ProjectSettings;

struct PlannedField {
    const Field* field = nullptr;
    const nlohmann::json* value = nullptr;
    uint32_t scope = 0;  // where the value's paths lead
};

struct PlannedComponent {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<PlannedField> fields;  // in order; a later value for a field wins
};

struct PlanNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    int32_t parent = -1;  // index into the plan's nodes; -1 for a root
    std::vector<PlannedComponent> components;
};

// The paths one file's references can name: the objects it wrote, and those of the template
// instances inside it, by their path in that file.
struct PlanScope {
    std::string file;
    std::unordered_map<std::string, uint32_t> paths;
    // Paths that two siblings of the same name share: naming one of them is an error.
    std::unordered_set<std::string> ambiguous;

    // Adds a path; a second object at the same path marks it ambiguous.
    void Add(const std::string& path, uint32_t index) {
        if (!paths.emplace(path, index).second) ambiguous.insert(path);
    }
    // Fails (FieldValueError) when path or a parent of it is shared by namesakes.
    void CheckUnambiguous(const std::string& path) const;
};

struct ObjectPlan {
    std::string name;  // scene name, or the template root's name
    std::vector<PlanNode> nodes;
    std::vector<PlanScope> scopes;
    std::unordered_map<std::string, std::shared_ptr<Asset>> assets;
    // The documents the values point into, shared with the templates they came from.
    std::vector<std::shared_ptr<const nlohmann::json>> documents;
    // Layer names the values use.
    std::shared_ptr<const ProjectSettings> project;

    size_t RootCount() const;
};

}  // namespace platform
