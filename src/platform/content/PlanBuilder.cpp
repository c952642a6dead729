/*
 * Turns a checked plan into live objects in two passes: CreateSome makes objects and components in
 * node order, and Finish fills their fields and wakes the roots. The size of objects_ is both the
 * progress count and the index of the next node, so creation can stop and resume at any point.
 * During the second pass, BuildContext answers the references that field readers ask for, using
 * the finished objects and the plan's path and asset tables. A field that fails to read is logged
 * and the rest of the build goes on.
 */
#include "platform/content/PlanBuilder.h"

#include "platform/content/ProjectSettings.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/services/Log.h"

namespace platform {

namespace {

// Paths lead to the objects just built. The plan was checked, so a miss is a bug; it still
// ends as an error line, not a crash.
class BuildContext final : public ReadContext {
  public:
    // Plan and object list are held by reference, so both must outlive the context; Finish keeps
    // it on the stack for a single pass.
    BuildContext(const ProjectSettings& project, const ObjectPlan& plan,
                 const std::vector<GameObject*>& objects)
        : ReadContext(project), plan_(plan), objects_(objects) {}

    // Selects the path table for lookups. Finish sets it before every field read, because the same
    // path can mean different objects in different scopes.
    uint32_t scope = 0;

    GameObject* ResolveObject(const std::string& path) override {
        const auto& paths = plan_.scopes[scope].paths;
        auto it = paths.find(path);
        // The table yields a node index, which is also the index into objects_ because one object
        // is pushed per node.
        if (it == paths.end() || it->second >= objects_.size()) {
            throw FieldValueError("no object at path '" + path + "'");
        }
        return objects_[it->second];
    }

    ResolvedComponent ResolveComponent(const std::string& path,
                                       const ComponentFilter& filter) override {
        // An empty type name accepts the first component that passes the filter; otherwise the
        // registered type name must match as well. With several matches, the earliest in the
        // object's component order wins.
        const auto [objectPath, typeName] = SplitComponentPath(path);
        GameObject* obj = ResolveObject(objectPath);
        const TypeRegistry& registry = TypeRegistry::Global();
        for (const auto& c : obj->components()) {
            const ComponentType* type = registry.TypeOf(*c);
            const bool named = typeName.empty() || (type && type->name() == typeName);
            if (named && filter.matchesLive(*c)) return {c.get(), type};
        }
        throw FieldValueError("'" + path + "' has no " + filter.label);
    }

    // The load function is ignored: only assets already held by the plan are handed out, so
    // filling fields never starts a load here.
    std::shared_ptr<Asset> ResolveAsset(const std::string& path, AssetLoadFn) override {
        auto it = plan_.assets.find(path);
        if (it == plan_.assets.end()) throw FieldValueError("asset '" + path + "' was not loaded");
        return it->second;
    }

  private:
    const ObjectPlan& plan_;
    const std::vector<GameObject*>& objects_;
};

}  // namespace

PlanBuilder::PlanBuilder(World& world, const ObjectPlan& plan, Scene* scene, Transform* parent)
    : world_(world), plan_(plan), scene_(scene), parent_(parent) {
    objects_.reserve(plan.nodes.size());
    firstComponent_.reserve(plan.nodes.size() + 1);
}

void PlanBuilder::SetRootPose(Vec3 position, Quat rotation) {
    rootPose_ = {{position, rotation}};
}

bool PlanBuilder::CreateSome(size_t budget) {
    Scene& previous = world_.activeScene();
    // New roots without a parent land in the active scene, so the target is made active for this
    // batch and the previous one restored afterwards.
    if (scene_) world_.SetActiveScene(*scene_);
    for (; budget > 0 && objects_.size() < plan_.nodes.size(); --budget) {
        const PlanNode& node = plan_.nodes[objects_.size()];
        // Indexing objects_ by parent works only because the plan lists a parent before its
        // children.
        Transform* parent = node.parent < 0 ? parent_ : &objects_[node.parent]->transform();
        // Roots start inactive so nothing runs before every field is in place; below an
        // inactive root the authored active flag can be set at once.
        GameObject& obj = node.parent < 0 || !node.active
                              ? world_.CreateInactiveObject(node.name, parent)
                              : world_.CreateObject(node.name, parent);
        obj.SetTag(node.tag);
        obj.SetLayer(node.layer);
        Transform& t = obj.transform();
        t.SetLocalPosition(node.position);
        t.SetLocalRotation(node.rotation);
        t.SetLocalScale(node.scale);
        // Remembers where this node's components begin in the flat list. Nodes with 2, 0 and 3
        // components store 0, 2 and 2, so component k of node n is found at firstComponent_[n] +
        // k.
        firstComponent_.push_back(components_.size());
        for (const PlannedComponent& planned : node.components) {
            Component& c = obj.AddComponent(planned.type->Create(), planned.type->hooks());
            if (!planned.enabled) c.SetEnabled(false);
            components_.push_back(&c);
        }
        objects_.push_back(&obj);
    }
    if (scene_) world_.SetActiveScene(previous);
    return objects_.size() == plan_.nodes.size();
}

void PlanBuilder::Finish() {
    // Creates whatever earlier calls left over; the full node count is always a large enough
    // budget.
    CreateSome(plan_.nodes.size());
    if (rootPose_ && !objects_.empty()) {
        objects_.front()->transform().SetPositionAndRotation(rootPose_->first, rootPose_->second);
    }
    BuildContext ctx(*plan_.project, plan_, objects_);
    for (size_t n = 0; n < plan_.nodes.size(); ++n) {
        const PlanNode& node = plan_.nodes[n];
        for (size_t k = 0; k < node.components.size(); ++k) {
            const PlannedComponent& planned = node.components[k];
            Component& c = *components_[firstComponent_[n] + k];
            void* owner = planned.type->Owner(c);
            for (const PlannedField& f : planned.fields) {
                // Fields of one component can carry different scopes, so this is set per field and
                // not per component.
                ctx.scope = f.scope;
                try {
                    f.field->Read(owner, *f.value, ctx);
                } catch (const std::exception& e) {
                    Log::Error(plan_.scopes[f.scope].file + ": " + objects_[n]->Path() + ": " +
                               planned.type->name() + "." + f.field->name() + ": " + e.what());
                }
            }
        }
    }
    // Ids are gathered before any root wakes, since a stored pointer could dangle once activation
    // runs code. Roots authored inactive are left out and stay inactive.
    std::vector<ObjectId> roots;
    for (size_t n = 0; n < plan_.nodes.size(); ++n) {
        if (plan_.nodes[n].parent < 0 && plan_.nodes[n].active) roots.push_back(objects_[n]->id());
    }
    // An onCreate may destroy a later root; those are skipped.
    for (ObjectId id : roots) {
        if (auto* obj = dynamic_cast<GameObject*>(Object::Resolve(id))) obj->SetActive(true);
    }
}

}  // namespace platform
