/*
 * Looks up a component's registered type and one entry of its table by name, then reads, writes or
 * calls that entry on the live component. SetField, GetField and CallMethod all start with Locate
 * and report a failed lookup as a ContentError. Paths inside values are resolved by LiveContext,
 * which throws FieldValueError; SetField and CallMethod catch it and add the object path and
 * label. LiveContext finds objects through FindByPath and assets through the project the world's
 * SceneManager has open.
 */
#include "platform/content/FieldEdit.h"

#include "platform/content/ProjectSettings.h"
#include "platform/content/SceneManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/World.h"

namespace platform {

namespace {

// Static, so the reference handed out stays valid after the call when no project is open.
const ProjectSettings& FallbackProject() {
    static const ProjectSettings settings;
    return settings;
}

const ProjectSettings& ProjectOf(World& world) {
    auto* scenes = world.FindSystem<SceneManager>();
    return scenes && scenes->project() ? scenes->project()->settings() : FallbackProject();
}

// An empty rest means the path named only the root, so the root itself is the answer.
GameObject* FindUnder(GameObject& root, std::string_view rest) {
    if (rest.empty()) return &root;
    Transform* found = root.transform().Find(rest);
    return found ? &found->gameObject() : nullptr;
}

class LiveContext final : public ReadContext {
  public:
    explicit LiveContext(Component& component)
        : ReadContext(ProjectOf(component.gameObject().world())), component_(component) {}

    GameObject* ResolveObject(const std::string& path) override {
        if (path.find(':') != std::string::npos) {
            throw FieldValueError("'" + path + "' names a component; this field takes an object");
        }
        // Passing the component's own object makes its scene win when several scenes have an
        // object at the same path.
        GameObject* obj =
            FindByPath(component_.gameObject().world(), path, &component_.gameObject());
        if (!obj) throw FieldValueError("no object at path '" + path + "'");
        return obj;
    }

    ResolvedComponent ResolveComponent(const std::string& path,
                                       const ComponentFilter& filter) override {
        const auto [objectPath, typeName] = SplitComponentPath(path);
        GameObject* obj = ResolveObject(objectPath);
        for (const auto& c : obj->components()) {
            const ComponentType* type = TypeRegistry::Global().TypeOf(*c);
            // Without a type name the filter alone decides, and the first fitting component in the
            // object's list wins. A component with no registered type can match only such a path,
            // and is then returned with a null type.
            const bool named = typeName.empty() || (type && type->name() == typeName);
            if (named && filter.matchesLive(*c)) return {c.get(), type};
        }
        throw FieldValueError("'" + path + "' has no " +
                              (typeName.empty() ? filter.label : typeName) + " that fits " +
                              filter.label);
    }

    std::shared_ptr<Asset> ResolveAsset(const std::string& path, AssetLoadFn load) override {
        auto* scenes = component_.gameObject().world().FindSystem<SceneManager>();
        if (!scenes || !scenes->project()) throw FieldValueError("no content project is open");
        AssetDatabase& db = scenes->project()->assets();
        // A path the database does not find fails here with the database's own message, before
        // load is used.
        if (Status found = db.Exists(path); !found) throw FieldValueError(found.error());
        try {
            return db.Load(path, load);
        } catch (const ContentException& e) {
            // Turned into FieldValueError so that a failed load looks like the other failures of
            // this context.
            throw FieldValueError(e.error().ToString());
        }
    }

  private:
    Component& component_;
};

// The name only goes into the error; the lookup itself depends on the component alone.
Result<const ComponentType*, ContentError> Locate(const Component& component,
                                                  std::string_view name) {
    const ComponentType* type = TypeRegistry::Global().TypeOf(component);
    if (!type) {
        return Fail(ContentError{"", component.gameObject().Path(), std::string(name),
                                 "the component's type is not registered"});
    }
    return type;
}

}  // namespace

GameObject* FindByPath(World& world, std::string_view path, const GameObject* preferred) {
    // "Root/Child/Grandchild" splits at the first slash into rootName "Root" and rest
    // "Child/Grandchild". Without a slash, rest is empty and the root itself is wanted.
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    auto search = [&](const Scene& scene) -> GameObject* {
        for (GameObject* root : scene.roots()) {
            // Several roots may share a name, so a root that lacks the rest of the path does not
            // end the search. Roots waiting to be destroyed are passed over.
            if (root->name() != rootName || root->destroyPending()) continue;
            if (GameObject* found = FindUnder(*root, rest)) return found;
        }
        return nullptr;
    };
    if (preferred && preferred->scene()) {
        if (GameObject* found = search(*preferred->scene())) return found;
    }
    // The preferred scene may come round again here, which changes nothing because it had no
    // match.
    for (const auto& scene : world.scenes()) {
        if (GameObject* found = search(*scene)) return found;
    }
    return nullptr;
}

Result<void, ContentError> SetField(Component& component, std::string_view name,
                                    const nlohmann::json& value) {
    const auto type = Locate(component, name);
    if (!type) return Fail(type.error());
    const std::string label = (*type)->name() + "." + std::string(name);
    const Field* field = (*type)->table().Find(name);
    if (!field)
        return Fail(ContentError{"", component.gameObject().Path(), label, "unknown field"});
    LiveContext ctx(component);
    try {
        // Checked first, so a value that does not fit leaves the field as it was.
        field->Check(value, ctx);
        field->Read((*type)->Owner(component), value, ctx);
    } catch (const std::exception& e) {
        return Fail(ContentError{"", component.gameObject().Path(), label, e.what()});
    }
    // Runs after Read so the component sees the new value, and outside the try, so an exception
    // from it reaches the caller.
    component.onEditorValidate();
    return Ok();
}

Result<nlohmann::json, ContentError> GetField(const Component& component, std::string_view name) {
    const auto type = Locate(component, name);
    if (!type) return Fail(type.error());
    const Field* field = (*type)->table().Find(name);
    if (!field) {
        return Fail(ContentError{"", component.gameObject().Path(),
                                 (*type)->name() + "." + std::string(name), "unknown field"});
    }
    return field->Write((*type)->Owner(component));
}

Result<void, ContentError> CallMethod(Component& component, std::string_view method,
                                      const nlohmann::json& argument, GameObject* object) {
    const auto type = Locate(component, method);
    if (!type) return Fail(type.error());
    const std::string label = (*type)->name() + "." + std::string(method);
    const Callable* callable = (*type)->table().FindCallable(method);
    if (!callable) {
        return Fail(
            ContentError{"", component.gameObject().Path(), label, "not a callable method"});
    }
    try {
        callable->CheckArgument(argument);
        if (callable->argument == ArgumentKind::Object && !object) {
            // Found as a reference field's path is: the component's own scene first.
            LiveContext ctx(component);
            object = ctx.ResolveObject(argument.get<std::string>());
        }
    } catch (const FieldValueError& e) {
        return Fail(ContentError{"", component.gameObject().Path(), label, e.what()});
    }
    // An object passed to a method that takes none is dropped, so invoke gets null.
    if (callable->argument != ArgumentKind::Object) object = nullptr;
    // Outside the try: an exception from the method itself goes to the caller and is not reported
    // as a bad argument.
    callable->invoke((*type)->Owner(component), argument, object);
    return Ok();
}

}  // namespace platform
