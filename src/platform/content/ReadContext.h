#pragma once
// What a field needs while it reads a value: where paths of objects and components lead, and
// how to load assets. The loader (checking, then building), field edits on live objects and
// data assets each supply their own. CloneMap is the cloner's counterpart: where a
// reference inside a copied hierarchy goes in the copy.

#include "platform/content/Asset.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

class Component;
class ComponentType;
class GameObject;
class Object;
struct ProjectSettings;

// Which components a Ref<T> field accepts.
struct ComponentFilter {
    std::string label;  // the registered name of T, or "component"
    bool (*matchesType)(const ComponentType& type);
    bool (*matchesLive)(const Component& component);
};

struct ResolvedComponent {
    Component* live = nullptr;  // null while content is only being checked
    const ComponentType* type = nullptr;
};

class ReadContext {
  public:
    explicit ReadContext(const ProjectSettings& project) : project_(&project) {}
    virtual ~ReadContext() = default;

    const ProjectSettings& project() const { return *project_; }

    // Each throws FieldValueError when nothing fits. While content is only being checked, no
    // objects exist yet: the object and component lookups then return null.
    virtual GameObject* ResolveObject(const std::string& path) = 0;
    // path is "Object/Path" (the first component that fits) or "Object/Path:TypeName".
    virtual ResolvedComponent ResolveComponent(const std::string& path,
                                               const ComponentFilter& filter) = 0;
    virtual std::shared_ptr<Asset> ResolveAsset(const std::string& path, AssetLoadFn load) = 0;

  private:
    const ProjectSettings* project_;
};

class CloneMap {
  public:
    void Add(const Object& original, Object& copy) { map_[&original] = &copy; }
    // The copy of original, or null when original is outside the copied hierarchy.
    Object* Find(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }
    void Reserve(size_t n) { map_.reserve(n); }

  private:
    std::unordered_map<const Object*, Object*> map_;
};

// Splits "A/B:Type" into the object path and the type name (empty when there is none).
inline std::pair<std::string, std::string> SplitComponentPath(const std::string& path) {
    const size_t colon = path.rfind(':');
    if (colon == std::string::npos) return {path, ""};
    return {path.substr(0, colon), path.substr(colon + 1)};
}

}  // namespace platform
