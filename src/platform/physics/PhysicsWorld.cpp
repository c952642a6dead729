#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/detail/PhysicsScene.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <string>

namespace platform {

namespace {

bool ValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World&) : scene_(std::make_unique<detail::PhysicsScene>(settings_)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Configure(const PhysicsSettings& settings) {
    settings_ = settings;
    // The matrix is symmetric: a pair collides only if both rows say so.
    for (int a = 0; a < kLayerCount; ++a) {
        for (int b = 0; b < kLayerCount; ++b) {
            const bool collide = (settings.layerMasks[static_cast<size_t>(a)] >> b & 1u) &&
                                 (settings.layerMasks[static_cast<size_t>(b)] >> a & 1u);
            uint32_t& row = settings_.layerMasks[static_cast<size_t>(a)];
            row = collide ? row | (1u << b) : row & ~(1u << b);
        }
    }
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
    auto set = [&](int row, int bit) {
        uint32_t& mask = settings_.layerMasks[static_cast<size_t>(row)];
        mask = collide ? mask | (1u << bit) : mask & ~(1u << bit);
    };
    set(a, b);
    set(b, a);
    scene_->Apply(settings_);
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (settings_.layerMasks[static_cast<size_t>(a)] >> b & 1u) != 0;
}

void PhysicsWorld::OnSimulate(float dt) {
    // Bullet ignores steps this short anyway; skipping keeps the step count honest.
    if (!(dt > 1e-6f)) return;
    ++stepCount_;
    scene_->Step(dt);
}

}  // namespace platform
