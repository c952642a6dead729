/*
 * Makes copies along two routes. A template already has a checked plan, which a PlanBuilder builds
 * in the current world. A live object goes through a Cloner in two passes: CopyTree makes every
 * object and component and records which copy stands for which original, then CopyFields carries
 * the values over and remaps references with that record. The copied root stays inactive until
 * both passes and the pose are done, and is then activated if the original was active. The public
 * overloads only choose the route and whether a pose is given.
 */
#include "platform/content/Instantiate.h"

#include "platform/content/PlanBuilder.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/services/Log.h"

#include <optional>

namespace platform {

namespace {

GameObject& FromTemplate(const Template& original, Transform* parent,
                         std::optional<std::pair<Vec3, Quat>> pose) {
    PlanBuilder builder(World::Current(), original.plan(), nullptr, parent);
    // The pose has to be handed over before Finish, which completes the build.
    if (pose) builder.SetRootPose(pose->first, pose->second);
    builder.Finish();
    return *builder.root();
}

// Copies the hierarchy inactive, recording which copy stands for which original.
class Cloner {
  public:
    explicit Cloner(World& world) : world_(world), registry_(TypeRegistry::Global()) {}

    // The originals are listed before anything is made, so a copy placed inside its own
    // original is not copied again.
    GameObject& CopyTree(const GameObject& original, Transform* parent) {
        // Each entry holds an original and the index of its parent in this list, -1 for the root.
        // The list grows while it is walked, hence the loop by index. A root A with children B and
        // C, where B has a child D, gives (A, -1), (B, 0), (C, 0), (D, 1), so parents come before
        // their children.
        std::vector<std::pair<const GameObject*, int32_t>> order{{&original, -1}};
        for (size_t i = 0; i < order.size(); ++i) {
            for (const Transform* child : order[i].first->transform().children()) {
                // Skipping a child that is about to be destroyed leaves out everything below it
                // too, because its children are never reached.
                if (!child->gameObject().destroyPending()) {
                    order.push_back({&child->gameObject(), static_cast<int32_t>(i)});
                }
            }
        }
        std::vector<GameObject*> copies;
        copies.reserve(order.size());
        for (const auto& [from, parentIndex] : order) {
            // copies runs parallel to order, and a parent's index is lower than its child's, so
            // the parent's copy exists by now.
            Transform* under = parentIndex < 0 ? parent : &copies[parentIndex]->transform();
            copies.push_back(&CopyObject(*from, under, parentIndex < 0));
        }
        return *copies.front();
    }

    GameObject& CopyObject(const GameObject& original, Transform* parent, bool isRoot) {
        // The root is made inactive whatever the original's state, which keeps the whole copy from
        // being active while its fields still hold defaults. Below it, each object takes its
        // original's own active flag.
        GameObject& copy = isRoot || !original.activeSelf()
                               ? world_.CreateInactiveObject(original.name(), parent)
                               : world_.CreateObject(original.name(), parent);
        copy.SetTag(original.tag());
        copy.SetLayer(original.layer());
        const Transform& from = original.transform();
        Transform& to = copy.transform();
        to.SetLocalPosition(from.localPosition());
        to.SetLocalRotation(from.localRotation());
        to.SetLocalScale(from.localScale());
        map_.Add(original, copy);
        // The transform comes with the new object and is not added as a component below, so it
        // needs its own entry for references to it to be remapped.
        map_.Add(from, to);
        for (const auto& c : original.components()) {
            if (c.get() == &from || c->destroyPending()) continue;
            const ComponentType* type = registry_.TypeOf(*c);
            if (!type || !type->canCreate()) {
                Log::Misuse("Instantiate", "a component of " + original.Path() +
                                               " has no registered type and is not copied");
                continue;
            }
            Component& made = copy.AddComponent(type->Create(), type->hooks());
            // Set while the root is still inactive, so a disabled component is already disabled
            // when the copy is activated.
            if (!c->enabled()) made.SetEnabled(false);
            map_.Add(*c, made);
            pairs_.push_back({c.get(), &made, type});
        }
        return copy;
    }

    // Field values go over once every copy exists, so references can be remapped.
    void CopyFields() {
        // A reference can lead to an object later in the hierarchy, which is why this must wait
        // until CopyTree has filled map_ completely.
        for (const Pair& p : pairs_) {
            const void* src = p.type->Owner(*p.original);
            void* dst = p.type->Owner(*p.copy);
            for (const auto& field : p.type->table().fields()) field->Copy(dst, src, map_);
        }
    }

  private:
    struct Pair {
        const Component* original;
        Component* copy;
        const ComponentType* type;
    };
    World& world_;
    const TypeRegistry& registry_;
    CloneMap map_;
    std::vector<Pair> pairs_;
};

GameObject& FromLive(GameObject& original, Transform* parent,
                     std::optional<std::pair<Vec3, Quat>> pose) {
    Cloner cloner(original.world());
    GameObject& copy = cloner.CopyTree(original, parent);
    cloner.CopyFields();
    // Replaces the position and rotation taken from the original, before activation, so the
    // components wake up where the copy is meant to stand.
    if (pose) copy.transform().SetPositionAndRotation(pose->first, pose->second);
    if (original.activeSelf()) copy.SetActive(true);
    return copy;
}

}  // namespace

GameObject& Instantiate(const Template& original, Transform* parent) {
    return FromTemplate(original, parent, std::nullopt);
}

GameObject& Instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent) {
    return FromTemplate(original, parent, std::pair{position, rotation});
}

GameObject* Instantiate(const AssetRef<Template>& original, Transform* parent) {
    if (!original) {
        // An absent template is logged and gives null; the overloads that take a Template directly
        // have no such case and return a reference.
        Log::Misuse("Instantiate", "the template is absent; nothing is instantiated");
        return nullptr;
    }
    return &Instantiate(*original, parent);
}

GameObject* Instantiate(const AssetRef<Template>& original, Vec3 position, Quat rotation,
                        Transform* parent) {
    if (!original) {
        Log::Misuse("Instantiate", "the template is absent; nothing is instantiated");
        return nullptr;
    }
    return &Instantiate(*original, position, rotation, parent);
}

GameObject& Instantiate(GameObject& original, Transform* parent) {
    return FromLive(original, parent, std::nullopt);
}

GameObject& Instantiate(GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return FromLive(original, parent, std::pair{position, rotation});
}

}  // namespace platform
