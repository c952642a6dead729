/*
 * Walks the open scenes, their root objects and the descendants of each root, and builds one JSON
 * value from what it reads. The objects of a scene land in one flat list, parent before children,
 * so the hierarchy shows in their paths and not in nested JSON. Component fields are read through
 * the field table of the registered type, with no code here for particular component types.
 */
#include "platform/content/WorldDump.h"

#include "platform/content/FieldCodec.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/World.h"

namespace platform {

namespace {

using nlohmann::json;

json Pose(Vec3 position, Quat rotation, Vec3 scale) {
    return {{"position", Vec3Json(position)},
            {"rotation", RotationJson(rotation)},
            {"scale", Vec3Json(scale)}};
}

// A component whose type the registry does not know still gets an entry: its type is null and its
// fields stay an empty object.
json DumpComponent(const Component& c) {
    const ComponentType* type = TypeRegistry::Global().TypeOf(c);
    json fields = json::object();
    if (type) {
        const void* owner = type->Owner(c);
        for (const auto& field : type->table().fields())
            fields[field->name()] = field->Write(owner);
    }
    return {{"type", type ? json(type->name()) : json(nullptr)},
            {"enabled", c.enabled()},
            {"fields", std::move(fields)}};
}

void DumpObject(const GameObject& obj, json& out) {
    const Transform& t = obj.transform();
    json components = json::array();
    for (const auto& c : obj.components()) {
        // The transform is in the component list too, but its pose already goes out as local and
        // world.
        if (c.get() != &t) components.push_back(DumpComponent(*c));
    }
    out.push_back({{"path", obj.Path()},
                   {"activeSelf", obj.activeSelf()},
                   {"activeInHierarchy", obj.activeInHierarchy()},
                   {"layer", obj.layer()},
                   {"tag", obj.tag()},
                   {"local", Pose(t.localPosition(), t.localRotation(), t.localScale())},
                   {"world", Pose(t.position(), t.rotation(), t.lossyScale())},
                   {"components", std::move(components)}});
    for (const Transform* child : t.children()) DumpObject(child->gameObject(), out);
}

}  // namespace

json DumpWorld(World& world) {
    json scenes = json::array();
    for (const auto& scene : world.scenes()) {
        // Made an array up front, so a scene without roots gives [] and not null.
        json objects = json::array();
        for (const GameObject* root : scene->roots()) DumpObject(*root, objects);
        scenes.push_back({{"name", scene->name()},
                          {"buildIndex", scene->buildIndex()},
                          {"active", scene.get() == &world.activeScene()},
                          {"objects", std::move(objects)}});
    }
    return {{"frame", world.clock().frameCount},
            {"time", world.clock().time},
            {"scenes", std::move(scenes)}};
}

}  // namespace platform
