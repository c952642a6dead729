#pragma once
// The physics of one World: a fresh simulation per world, stepped once per fixed step, with
// contact and trigger events derived after each step. Made with the world's other engine
// systems (InstallEngineSystems); components register themselves while they are live.

#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <memory>

namespace platform {

class CharacterController;
class Collider;
class Rigidbody;
namespace detail {
class PhysicsScene;
}

class PhysicsWorld final : public WorldSystem {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    static PhysicsWorld& Of(World& world) {
        return world.System<PhysicsWorld>(
            "this world has no physics; set it up with InstallEngineSystems");
    }
    static PhysicsWorld& Current() { return Of(World::Current()); }

    void Configure(const PhysicsSettings& settings);
    const PhysicsSettings& settings() const { return settings_; }
    Vec3 gravity() const { return settings_.gravity; }
    void SetGravity(Vec3 gravity);
    // Symmetric: a and b collide both ways or not at all.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    void OnSimulate(float dt) override;

    // Number of simulation steps taken (tests and diagnostics).
    int64_t stepCount() const { return stepCount_; }

    detail::PhysicsScene& scene() { return *scene_; }

  private:
    PhysicsSettings settings_;
    std::unique_ptr<detail::PhysicsScene> scene_;
    int64_t stepCount_ = 0;
};

}  // namespace platform
