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

struct PhysicsSettings {
    Vec3 gravity{0, -9.81f, 0};
    // Row L: the layers that layer L collides with. Kept symmetric by PhysicsWorld.
    std::array<uint32_t, kLayerCount> layerMasks = [] {
        std::array<uint32_t, kLayerCount> all{};
        all.fill(kAllLayers);
        return all;
    }();
    int solverIterations = 10;
    // A manifold point at most this far apart counts as touching; a little above zero keeps
    // resting contacts from flickering.
    float contactOffset = 0.01f;
};

}  // namespace platform
