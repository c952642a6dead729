/*
 * Owns one world's physics settings and its simulation scene. Setters change the stored settings
 * first and then hand the whole set to the scene through Apply, so the two stay in step.
 * Simulation steps pass through to the scene, and afterwards it is given a blend factor for
 * showing poses between steps.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/detail/PhysicsScene.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <string>

namespace platform {

// settings_ is declared before scene_, so it is already built when the scene receives it.
PhysicsWorld::PhysicsWorld(World&) : scene_(std::make_unique<detail::PhysicsScene>(settings_)) {}

// Defined here because unique_ptr needs the complete PhysicsScene to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Configure(const PhysicsSettings& settings) {
    settings_ = settings;
    // A pair enabled in only one of its two rows ends up disabled in both.
    settings_.MakeSymmetric();
    if (settings_.solverIterations < 1) {
        Log::Misuse("Physics", "solver iterations " + std::to_string(settings.solverIterations) +
                                   " must be at least 1; using 1");
        settings_.solverIterations = 1;
    }
    settings_.contactOffset = std::max(0.0f, settings_.contactOffset);
    scene_->Apply(settings_);
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    settings_.gravity = gravity;
    scene_->Apply(settings_);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Misuse("Physics", "layer pair " + std::to_string(a) + ", " + std::to_string(b) +
                                   " is outside 0..31; ignored");
        return;
    }
    settings_.SetLayersCollide(a, b, collide);
    scene_->Apply(settings_);
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    return settings_.LayersCollide(a, b);
}

void PhysicsWorld::OnSimulate(float dt) {
    // Bullet ignores steps this short anyway; skipping keeps the step count honest.
    if (!(dt > 1e-6f)) return;
    ++stepCount_;
    scene_->Step(dt);
}

void PhysicsWorld::OnStepsDone() {
    const Clock& clock = World::Current().clock();
    // With a fixed step of 0.02 and 0.005 accumulated, alpha is 0.25; a zero fixed step gives 1.
    const double alpha =
        clock.fixedDeltaTime > 0 ? clock.physicsAccumulator / clock.fixedDeltaTime : 1.0;
    scene_->ShowInterpolated(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

}  // namespace platform
