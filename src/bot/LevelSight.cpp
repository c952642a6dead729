/*
 * Turns the colliders of the open scenes into one list of boxed features that route planning can
 * read along z. LookAtLevel first reads the player's layer masks and radius, then Visit walks each
 * scene depth first; Classify names a collider's kind or rejects it, and ColliderBounds and
 * TopFaceLow measure it. Nothing is kept between calls, so a feature holds positions from the
 * moment of the look. ApplyGate stands apart: it is the arithmetic for predicting a stack without
 * touching the game.
 */
#include "bot/LevelSight.h"

#include "control/PlimmyControl.h"
#include "mechanics/LevelEndingMultiplier.h"
#include "mechanics/LevelFailTrigger.h"
#include "mechanics/Meta.h"
#include "mechanics/ObstacleHandler.h"
#include "mechanics/StackManager.h"
#include "mechanics/TindlMachine.h"
#include "mechanics/TreasureChest.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

using namespace platform;

namespace {

constexpr float kHuge = std::numeric_limits<float>::max();

// The box has to start inside out, min at kHuge and max at -kHuge, so that the first point sets
// both ends.
void Grow(SightBox& box, Vec3 p) {
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
}

// Absolute values, because a mirrored object has a negative scale.
float LargestAxis(Vec3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// The masks the player's own components use tell what is an obstacle, a fail surface or a
// machine; without a player nothing counts as either.
struct PlayerMasks {
    LayerMask obstacle;
    LayerMask fail;
    LayerMask machine;
    // Visit stops at this transform; while it is null nothing is skipped.
    const Transform* root = nullptr;
    float radius = 0.5f;
};

// Components are looked up on the object that holds the StackManager, not on its children. Each
// one that is missing leaves its default in place.
PlayerMasks ReadPlayer() {
    PlayerMasks masks;
    const StackManager* stack = StackManager::Instance.get();
    if (!stack) return masks;
    const GameObject& player = stack->gameObject();
    masks.root = &player.transform().root();
    if (const auto* handler = player.GetComponent<ObstacleHandler>()) {
        masks.obstacle = handler->obstacleLayer;
        masks.fail = handler->failLayer;
    }
    if (const auto* control = player.GetComponent<PlimmyControl>())
        masks.machine = control->tindlLayer;
    if (const auto* sphere = player.GetComponent<SphereCollider>())
        masks.radius = sphere->radius() * LargestAxis(player.transform().lossyScale());
    return masks;
}

// The first match decides, and components come before layers, so a gate on an obstacle layer is
// still a gate. On false, `out` may be half filled and must be dropped, as Visit does.
bool Classify(const Collider& collider, const PlayerMasks& masks, SightFeature& out) {
    const GameObject& obj = collider.gameObject();
    if (const auto* gate = obj.GetComponent<MultiplyGate>()) {
        // Only the gate's own trigger fires it; a disabled one has fired already.
        if (!collider.isTrigger() || !collider.enabled() || !gate->enabled()) return false;
        out.kind = SightKind::Gate;
        out.op = gate->signum;
        // The same floor of 1 that ApplyGate uses, so a Divide gate never carries a zero.
        out.amount = std::max(gate->amount, 1);
        return true;
    }
    if (const auto* step = obj.GetComponent<LevelEndingMultiplier>()) {
        out.kind = SightKind::Step;
        out.amount = step->multiplyAmount;
        return !collider.isTrigger();
    }
    if (const auto* machine = obj.GetComponent<TindlMachine>()) {
        out.kind = SightKind::Machine;
        out.amount = machine->health;
        return !collider.isTrigger();
    }
    // A trigger blocks nobody, so it counts only as a finish, a chest or an active fail zone. The
    // rest leave here, before the layer tests could take them for solid ground.
    if (collider.isTrigger()) {
        if (obj.GetComponent<Meta>()) {
            out.kind = SightKind::Finish;
            return true;
        }
        if (obj.GetComponent<TreasureChest>()) {
            out.kind = SightKind::Chest;
            return true;
        }
        if (const auto* zone = obj.GetComponent<LevelFailTrigger>(); zone && zone->fail) {
            out.kind = SightKind::KillZone;
            return true;
        }
        return false;
    }
    // Loose bodies (spilled items, the trail) are not part of the course.
    if (const Rigidbody* body = collider.attachedRigidbody(); body && !body->isKinematic())
        return false;
    const int layer = obj.layer();
    // Fail is tested first: a layer in both masks is a surface that loses the level, not a mere
    // knock.
    if (masks.fail.Contains(layer)) {
        out.kind = SightKind::FailGround;
    } else if (masks.obstacle.Contains(layer)) {
        out.kind = SightKind::Solid;
    } else if (masks.machine.Contains(layer)) {
        return false;  // a machine without its component is only scenery behind glass
    } else {
        out.kind = SightKind::Ground;
    }
    return true;
}

// The top face of a box is the one facing most upward, whatever its turn; it ends lowest at
// one of its corners. Other shapes are round on top.
float TopFaceLow(const Collider& collider, const SightBox& bounds) {
    const auto* b = dynamic_cast<const BoxCollider*>(&collider);
    if (!b) return bounds.max.y;
    const Transform& t = collider.transform();
    const Vec3 h = b->size() * 0.5f;
    int axis = 1;
    float sign = 1, best = -kHuge;
    // Finds the local axis closest to vertical and which of its ends is up. For a box rolled 90
    // degrees about z that is x, not y.
    for (int a = 0; a < 3; ++a) {
        const float up =
            t.TransformDirection({a == 0 ? 1.0f : 0.0f, a == 1 ? 1.0f : 0.0f, a == 2 ? 1.0f : 0.0f})
                .y;
        if (std::fabs(up) > best) {
            best = std::fabs(up);
            axis = a;
            sign = up < 0 ? -1.0f : 1.0f;
        }
    }
    float low = kHuge;
    // k advances only on the two axes that span the face, so the two bits of i reach its four
    // corners. With axis 1, i = 2 gives -x and +z. An unscaled ramp 10 long, tilted by 30 degrees,
    // ends 5 below box.max.y.
    for (int i = 0; i < 4; ++i) {
        float local[3];
        for (int a = 0, k = 0; a < 3; ++a) {
            const float half = a == 0 ? h.x : a == 1 ? h.y : h.z;
            local[a] = a == axis ? sign * half : ((i >> k++) & 1 ? half : -half);
        }
        const Vec3 corner = b->center() + Vec3{local[0], local[1], local[2]};
        low = std::min(low, t.TransformPoint(corner).y);
    }
    return low;
}

void Visit(const Transform& t, const PlayerMasks& masks, LevelSight& sight) {
    const GameObject& obj = t.gameObject();
    // Returning here drops the whole subtree, which suits both cases: children of an inactive
    // object are inactive too, and the player must not see its own parts as obstacles.
    if (!obj.activeInHierarchy() || &t == masks.root) return;
    for (const auto& c : obj.components()) {
        const Collider* collider = ComponentAs<const Collider>(*c);
        // ColliderBounds measures boxes, spheres and capsules; another shape would shrink to a
        // single point at its centre.
        if (!collider || !collider->enabled() || collider->shapeKind() == ColliderShape::Mesh ||
            collider->shapeKind() == ColliderShape::Controller)
            continue;
        SightFeature feature;
        if (!Classify(*collider, masks, feature)) continue;
        feature.box = ColliderBounds(*collider);
        feature.topLow = TopFaceLow(*collider, feature.box);
        feature.path = obj.Path();
        sight.features.push_back(std::move(feature));
    }
    for (const Transform* child : t.children()) Visit(*child, masks, sight);
}

}  // namespace

// A box is measured by its eight transformed corners, so turning widens it: 2 by 2 seen from above
// becomes about 2.83 wide at 45 degrees. A round shape is a segment, of zero length for a sphere,
// padded by its scaled radius.
SightBox ColliderBounds(const Collider& collider) {
    const Transform& t = collider.transform();
    SightBox box{{kHuge, kHuge, kHuge}, {-kHuge, -kHuge, -kHuge}};
    const Vec3 c = collider.center();
    if (const auto* b = dynamic_cast<const BoxCollider*>(&collider)) {
        const Vec3 h = b->size() * 0.5f;
        // The bits of i choose the signs: i = 5 is +x, -y, +z.
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner{c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y),
                              c.z + ((i & 4) ? h.z : -h.z)};
            Grow(box, t.TransformPoint(corner));
        }
        return box;
    }
    float radius = 0;
    Vec3 a = c, b = c;
    if (const auto* s = dynamic_cast<const SphereCollider*>(&collider)) {
        radius = s->radius();
    } else if (const auto* cap = dynamic_cast<const CapsuleCollider*>(&collider)) {
        radius = cap->radius();
        // Half the distance between the centres of the two round ends: height 2 and radius 0.5
        // give 0.5. A capsule shorter than its own width gives 0 and is measured as a sphere.
        const float half = std::max(cap->height() * 0.5f - radius, 0.0f);
        Vec3 axis;
        if (cap->direction() == CapsuleAxis::X) axis = {half, 0, 0};
        if (cap->direction() == CapsuleAxis::Y) axis = {0, half, 0};
        if (cap->direction() == CapsuleAxis::Z) axis = {0, 0, half};
        a = c - axis;
        b = c + axis;
    }
    // One radius serves all directions, so the largest scale is taken: radius 0.5 under scale (1,
    // 3, 1) pads by 1.5 on each side.
    const float r = radius * LargestAxis(t.lossyScale());
    for (const Vec3 end : {t.TransformPoint(a), t.TransformPoint(b)}) {
        Grow(box, end - Vec3{r, r, r});
        Grow(box, end + Vec3{r, r, r});
    }
    return box;
}

LevelSight LookAtLevel(World& world) {
    LevelSight sight;
    const PlayerMasks masks = ReadPlayer();
    sight.playerRadius = masks.radius;
    for (const auto& scene : world.scenes())
        for (const GameObject* root : scene->roots()) Visit(root->transform(), masks, sight);
    // Stable, so features that begin at the same z keep their visiting order. Only the near edges
    // are ordered; a long feature may end after later ones do.
    std::stable_sort(
        sight.features.begin(), sight.features.end(),
        [](const SightFeature& a, const SightFeature& b) { return a.box.min.z < b.box.min.z; });
    return sight;
}

// Minus stops at 0 (3 - 5 gives 0) and Divide rounds down (7 / 2 gives 3). Multiply works in 64
// bits and is then capped: 2,000,000,000 times 2 gives 2,147,483,647.
int64_t ApplyGate(MultiplyGate::Signum op, int64_t amount, int64_t stack) {
    // An operand below 1 counts as 1, which rules out division by zero and makes Multiply by 0
    // leave the stack as it is.
    amount = std::max<int64_t>(amount, 1);
    switch (op) {
        case MultiplyGate::Signum::Plus:
            return stack + amount;
        case MultiplyGate::Signum::Minus:
            return std::max<int64_t>(stack - amount, 0);
        case MultiplyGate::Signum::Multiply:
            return std::min<int64_t>(stack * amount, std::numeric_limits<int32_t>::max());
        case MultiplyGate::Signum::Divide:
            return stack / amount;
    }
    return stack;
}

}  // namespace game
