/*
 * Keeps the registered component and data asset types and answers lookups by name or by C++ type.
 * The vectors own the entries, and the maps hold plain pointers to them, which stay valid as a
 * vector grows because each entry has its own allocation. Field tables and inheritance checks
 * build on the same lookups, following base classes as named at registration.
 */
#include "platform/content/TypeRegistry.h"

#include "platform/core/Transform.h"

#include <algorithm>

namespace platform {

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::AddTransform() {
    if (componentsByName_.count("Transform")) return;
    // No create or describe function is set, so canCreate is false, ComponentNames leaves the type
    // out and its table stays empty.
    auto entry = std::make_unique<ComponentType>();
    entry->name_ = "Transform";
    entry->type_ = typeid(Transform);
    entry->toOwner_ = [](Component* c) -> void* { return static_cast<Transform*>(c); };
    entry->registry_ = this;
    entry->isTransform_ = true;
    componentsByName_["Transform"] = entry.get();
    componentsByType_.emplace(typeid(Transform), entry.get());
    components_.push_back(std::move(entry));
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) const {
    auto it = componentsByName_.find(std::string(name));
    return it == componentsByName_.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::FindComponent(std::type_index type) const {
    auto it = componentsByType_.find(type);
    return it == componentsByType_.end() ? nullptr : it->second;
}

const DataAssetType* TypeRegistry::FindDataAsset(std::string_view name) const {
    auto it = dataAssetsByName_.find(std::string(name));
    return it == dataAssetsByName_.end() ? nullptr : it->second;
}

const DataAssetType* TypeRegistry::FindDataAsset(std::type_index type) const {
    auto it = dataAssetsByType_.find(type);
    return it == dataAssetsByType_.end() ? nullptr : it->second;
}

const FieldTable* TypeRegistry::FindTable(std::type_index type) const {
    if (const ComponentType* c = FindComponent(type)) return &c->table();
    if (const DataAssetType* d = FindDataAsset(type)) return &d->table();
    return nullptr;
}

bool TypeRegistry::Derives(std::type_index type, std::type_index base) const {
    // Two kinds of nothing come back: a null pointer means the type is not registered, an empty
    // optional that it is registered without a base.
    auto baseOf = [this](std::type_index t) -> const std::optional<std::type_index>* {
        if (const ComponentType* c = FindComponent(t)) return &c->base();
        if (const DataAssetType* d = FindDataAsset(t)) return &d->base();
        return nullptr;
    };
    const std::optional<std::type_index>* next = baseOf(type);
    if (!next) return type == base;
    // Climbs one base per turn. With BoxCollider registered on Collider, asking for Collider
    // matches on the second turn; asking for an unrelated type ends at Collider, which has no
    // base, with false.
    while (true) {
        if (type == base) return true;
        if (!*next) return false;
        type = **next;
        next = baseOf(type);
        PLATFORM_ASSERT(next, "a class names a base class that is not registered");
        if (!next) return type == base;
    }
}

std::string TypeRegistry::NameOf(std::type_index type) const {
    if (const ComponentType* c = FindComponent(type)) return c->name();
    if (const DataAssetType* d = FindDataAsset(type)) return d->name();
    return "";
}

std::vector<std::string> TypeRegistry::ComponentNames() const {
    std::vector<std::string> names;
    for (const auto& c : components_)
        if (c->canCreate()) names.push_back(c->name());
    // Sorted so the result does not depend on the order of registration.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> TypeRegistry::DataAssetNames() const {
    std::vector<std::string> names;
    for (const auto& d : dataAssets_)
        if (d->canCreate()) names.push_back(d->name());
    std::sort(names.begin(), names.end());
    return names;
}

// FilterFor stores this label once per type, so a type must be registered before its first filter
// is made or the label stays "component".
std::string RegisteredNameOf(const std::type_info& type) {
    std::string name = TypeRegistry::Global().NameOf(type);
    return name.empty() ? "component" : name;
}

}  // namespace platform
