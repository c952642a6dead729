#pragma once
// Builds an ObjectPlan into the world through the normal lifecycle: every object is created
// inactive with its components, then every field is filled (references resolve once the
// whole hierarchy exists), then the roots are activated, so onCreate and onActivate run
// object by object, parents before children. Creation may be spread over frames.

#include "platform/content/ObjectPlan.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace platform {

class Component;
class GameObject;
class Scene;
class Transform;
class World;

class PlanBuilder {
  public:
    // Roots go under parent, or, without one, into scene (the active scene when null).
    PlanBuilder(World& world, const ObjectPlan& plan, Scene* scene, Transform* parent);

    // The first root's world pose, instead of its authored local one.
    void SetRootPose(Vec3 position, Quat rotation);
    // Creates up to budget more objects; true once all exist.
    bool CreateSome(size_t budget);
    // Fills the fields, then activates the roots authored active.
    void Finish();

    size_t created() const { return objects_.size(); }
    size_t total() const { return plan_.nodes.size(); }
    // The first root, once created.
    GameObject* root() const { return objects_.empty() ? nullptr : objects_.front(); }

  private:
    World& world_;
    const ObjectPlan& plan_;
    Scene* scene_;
    Transform* parent_;
    std::optional<std::pair<Vec3, Quat>> rootPose_;
    std::vector<GameObject*> objects_;
    std::vector<size_t> firstComponent_;  // per node, into components_
    std::vector<Component*> components_;
};

}  // namespace platform
