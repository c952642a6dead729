#pragma once
// Plain values the physics layer hands to game code: contact data, controller hits, query
// results and the project-wide physics settings.

#include "platform/math/Vec3.h"

#include <array>
#include <cstdint>

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;

// Whether queries report trigger volumes.
enum class QueryTriggers { Ignore, Collide };

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // points from the other collider towards the receiver
};

// Solid contact as seen by one of the two sides; every field describes the other side.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // null for a static collider
    int layer = 0;
    std::array<ContactPoint, kMaxContacts> contacts{};
    int contactCount = 0;
    // The other side's velocity minus the receiver's, taken before the step that made the
    // contact, so a landing reports its impact speed.
    Vec3 relativeVelocity;
};

struct ControllerHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point;
    Vec3 normal;
    Vec3 moveDirection;
    float moveLength = 0;
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

inline bool ValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

struct PhysicsSettings {
    Vec3 gravity{0, -9.81f, 0};
    float fixedTimestep = 0.02f;
    // Row L: the layers that layer L collides with. Symmetric: a pair collides both ways or
    // not at all.
    std::array<uint32_t, kLayerCount> layerMasks = [] {
        std::array<uint32_t, kLayerCount> all{};
        all.fill(kAllLayers);
        return all;
    }();
    int solverIterations = 6;
    // A manifold point at most this far apart counts as touching; a little above zero keeps
    // resting contacts from flickering.
    float contactOffset = 0.01f;

    // False for a layer outside 0..31.
    bool LayersCollide(int a, int b) const {
        return ValidLayer(a) && ValidLayer(b) && (layerMasks[static_cast<size_t>(a)] >> b & 1u);
    }
    // Both ways; a layer outside 0..31 changes nothing.
    void SetLayersCollide(int a, int b, bool collide) {
        if (!ValidLayer(a) || !ValidLayer(b)) return;
        SetBit(a, b, collide);
        SetBit(b, a, collide);
    }
    // A pair collides only if both rows say so.
    void MakeSymmetric() {
        for (int a = 0; a < kLayerCount; ++a)
            for (int b = 0; b < a; ++b)
                SetLayersCollide(a, b, LayersCollide(a, b) && LayersCollide(b, a));
    }

  private:
    void SetBit(int row, int bit, bool on) {
        uint32_t& mask = layerMasks[static_cast<size_t>(row)];
        mask = on ? mask | (1u << bit) : mask & ~(1u << bit);
    }
};

}  // namespace platform
