#include "platform/physics/CharacterController.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/PhysicsScene.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int kSlidePasses = 4;
constexpr float kTiny = 1e-6f;
// Extra reach of the downward pass, so standing still on a floor still reads as grounded.
constexpr float kGroundProbe = 0.02f;

detail::PhysicsScene* SceneOf(const CharacterController& cc) {
    if (!cc.inScene()) return nullptr;
    auto* physics = cc.gameObject().world().FindSystem<PhysicsWorld>();
    return physics ? &physics->scene() : nullptr;
}

bool Misused(const char* what, float value, const CharacterController& cc) {
    if (value >= 0) return false;
    Log::Misuse("CharacterController", std::string(what) + " of " + cc.gameObject().Path() +
                                           " must not be negative; ignored");
    return true;
}

}  // namespace

// Room for the hits of an ordinary move, made with the controller so walking allocates
// nothing.
CharacterController::CharacterController() : Collider(ColliderShape::Controller) {
    constexpr size_t kTypicalHits = 8;
    hits_.reserve(kTypicalHits);
    delivering_.reserve(kTypicalHits);
}

void CharacterController::SetRadius(float radius) {
    if (Misused("radius", radius, *this)) return;
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    if (Misused("height", height, *this)) return;
    height_ = height;
    ShapeChanged();
}

void CharacterController::SetStepOffset(float offset) {
    if (!Misused("stepOffset", offset, *this)) stepOffset_ = offset;
}

void CharacterController::SetSlopeLimit(float degrees) {
    if (!Misused("slopeLimit", degrees, *this)) slopeLimit_ = std::min(degrees, 90.0f);
}

void CharacterController::SetSkinWidth(float width) {
    if (!Misused("skinWidth", width, *this)) skinWidth_ = width;
}

bool CharacterController::Walkable(const detail::SweepHit& hit, Vec3 capsuleCenter) const {
    const float minUp = Mathf::Cos(slopeLimit_ * Mathf::kDeg2Rad) - kTiny;
    if (hit.normal.y >= minUp) return true;
    if (hit.normal.y <= 0 || !hit.collider) return false;
    // At an edge the sweep normal points from the edge to the capsule; the face under the
    // contact point says whether the edge can be stood on.
    const Vec3 inward =
        Vec3{hit.point.x - capsuleCenter.x, 0, hit.point.z - capsuleCenter.z}.Normalized();
    Vec3 face;
    detail::PhysicsScene* scene = SceneOf(*this);
    if (!scene ||
        !scene->RayOnCollider(*hit.collider, hit.point + inward * 0.01f + Vec3::Up() * 0.05f,
                              Vec3::Down(), 0.1f, face)) {
        return false;
    }
    return face.y >= minUp;
}

void CharacterController::Record(const detail::SweepHit& hit, uint32_t flag, Vec3 motion) {
    flags_ |= flag;
    Collider* collider = hit.collider;
    if (!collider) return;
    for (const PendingHit& h : hits_)
        if (h.hit.collider == collider) return;
    PendingHit pending;
    pending.collider = collider->id();
    pending.hit.collider = collider;
    pending.hit.gameObject = &collider->gameObject();
    pending.hit.point = hit.point;
    pending.hit.normal = hit.normal;
    pending.hit.moveDirection = motion.Normalized();
    pending.hit.moveLength = motion.Magnitude();
    hits_.push_back(pending);
}

CharacterController::Attempt CharacterController::Slide(Vec3 start, Vec3 motion, float step) {
    detail::PhysicsScene& scene = *SceneOf(*this);
    Attempt result;
    Vec3 p = start;
    detail::SweepHit hit;

    // Up: the step height, plus any upward part of the motion.
    const float up = step + std::max(motion.y, 0.0f);
    float risen = up;
    if (up > kTiny && scene.SweepController(*this, p, Vec3::Up() * up, hit)) {
        risen = std::max(0.0f, hit.distance - skinWidth_);
        Record(hit, kCollidedAbove, motion);
    }
    p.y += risen;

    // Sides: every blocker is treated as an upright wall, so the rounded bottom never
    // climbs what the step did not clear.
    Vec3 remaining{motion.x, 0, motion.z};
    const Vec3 wanted = remaining;
    for (int pass = 0; pass < kSlidePasses && remaining.SqrMagnitude() > kTiny * kTiny; ++pass) {
        if (!scene.SweepController(*this, p, remaining, hit)) {
            p += remaining;
            break;
        }
        const float length = remaining.Magnitude();
        const Vec3 direction = remaining / length;
        const float travel = std::clamp(hit.distance - skinWidth_, 0.0f, length);
        p += direction * travel;
        Record(hit, kCollidedSides, motion);
        const Vec3 wall = Vec3{hit.normal.x, 0, hit.normal.z}.Normalized();
        if (wall == Vec3::Zero()) break;
        const Vec3 left = direction * (length - travel);
        remaining = left - wall * Vec3::Dot(left, wall);
        if (Vec3::Dot(remaining, wanted) <= 0) break;
    }

    // Down: what the step lifted plus any downward motion; steep faces are slid down.
    const float stepRise = std::min(risen, step);
    float drop = stepRise + std::max(-motion.y, 0.0f);
    Vec3 down = Vec3::Down();
    for (int pass = 0; pass < 3; ++pass) {
        const float reach = drop + (pass == 0 ? kGroundProbe : 0.0f);
        if (reach <= kTiny) break;
        if (!scene.SweepController(*this, p, down * reach, hit)) {
            p += down * drop;
            break;
        }
        const float travel = std::clamp(hit.distance - skinWidth_, 0.0f, drop);
        p += down * travel;
        drop -= travel;
        const bool walkable = Walkable(hit, p);
        Record(hit, walkable ? kCollidedBelow : kCollidedSides, motion);
        if (walkable) {
            result.grounded = true;
            result.supportY = hit.point.y;
            result.support = hit.collider;
            break;
        }
        // Too steep to stand on: the rest of the fall follows the face.
        const Vec3 along = Vec3::ProjectOnPlane(down, hit.normal).Normalized();
        if (along == Vec3::Zero() || along.y > -kTiny) break;
        down = along;
    }
    result.end = p;
    return result;
}

uint32_t CharacterController::Move(Vec3 motion) {
    detail::PhysicsScene* scene = SceneOf(*this);
    if (!scene) {
        Log::Misuse("CharacterController", "Move on inactive " + gameObject().Path() + "; ignored");
        return kCollidedNone;
    }
    scene->Sync();
    hits_.clear();
    flags_ = kCollidedNone;
    Transform& t = transform();
    const Vec3 startPosition = t.position();
    const Vec3 offset = Vec3::Scale(center(), t.lossyScale());
    Vec3 start = startPosition + offset;
    if (const auto* ground = dynamic_cast<const Collider*>(Object::Resolve(ground_)))
        start += ground->transform().position() - groundAt_;

    // A start inside something (a teleport, a mover) is pushed out before the move.
    for (int pass = 0; pass < 4; ++pass) {
        const Vec3 push = scene->ControllerPenetration(*this, start);
        if (push.SqrMagnitude() < 1e-10f) break;
        start += push + push.Normalized() * skinWidth_;
    }

    const bool horizontal = motion.x * motion.x + motion.z * motion.z > kTiny * kTiny;
    const bool tryStep = grounded_ && horizontal && stepOffset_ > 0;
    Attempt attempt = Slide(start, motion, tryStep ? stepOffset_ : 0);
    if (tryStep) {
        // A step-up must land on support no higher than the step allows (an edge can be
        // reached with the capsule's rounded bottom below it); otherwise the move is redone
        // without it.
        const float halfHeight = std::max(height_ * t.lossyScale().y, 2 * radius_) / 2;
        const float feet = start.y - halfHeight;
        if (!attempt.grounded ||
            attempt.supportY > feet + stepOffset_ + skinWidth_ + std::max(motion.y, 0.0f)) {
            hits_.clear();
            flags_ = kCollidedNone;
            attempt = Slide(start, motion, 0);
        }
    }

    grounded_ = attempt.grounded;
    ground_ = attempt.grounded && attempt.support ? attempt.support->id() : ObjectId{};
    if (attempt.support) groundAt_ = attempt.support->transform().position();
    const Vec3 end = attempt.end - offset;
    t.SetPosition(end);
    scene->ControllerMoved(*this);
    const float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (end - startPosition) / dt : Vec3::Zero();
    const uint32_t flags = flags_;
    DeliverHits();
    return flags;
}

void CharacterController::DeliverHits() {
    if (hits_.empty()) return;
    // A handler may Move again; the outermost delivery keeps its own buffer.
    std::vector<PendingHit> nested;
    std::vector<PendingHit>& batch = deliveryDepth_ == 0 ? delivering_ : nested;
    batch.assign(hits_.begin(), hits_.end());
    ++deliveryDepth_;
    const ObjectId self = gameObject().id();
    const ObjectId me = id();
    for (size_t h = 0; h < batch.size(); ++h) {
        // A handler may have destroyed this controller, and the buffer with it.
        if (!Object::Resolve(me)) return;
        const PendingHit pending = batch[h];
        for (size_t i = 0;; ++i) {
            // An id resolves only to the object it was taken from.
            auto* object = static_cast<GameObject*>(Object::Resolve(self));
            if (!object || !(object->liveHooks() & kHookControllerHit)) break;
            if (i >= object->components().size()) break;
            if (!Object::Resolve(pending.collider)) break;
            Component& c = *object->components()[i];
            if ((c.hooks() & kHookControllerHit) && c.isActiveAndEnabled()) {
                ControllerHit hit = pending.hit;
                c.onControllerHit(hit);
            }
        }
    }
    if (!Object::Resolve(me)) return;
    --deliveryDepth_;
    if (deliveryDepth_ == 0) batch.clear();
}

// Content never makes a controller a trigger: of the collider fields it takes the centre only.
SKIPPERHOP_COMPONENT(CharacterController, "CharacterController", Collider) {
    using CC = CharacterController;
    t.Property("center", &Collider::center, &Collider::SetCenter)
        .Doc("the capsule's centre in the object's own space, in units");
    t.Property("radius", &CC::radius, &CC::SetRadius)
        .Doc("the capsule's radius, in units")
        .Above(0);
    t.Property("height", &CC::height, &CC::SetHeight)
        .Doc("the capsule's full height, both caps included, in units")
        .AtLeast(0);
    t.Property("stepOffset", &CC::stepOffset, &CC::SetStepOffset)
        .Doc("the highest step it climbs without a jump, in units")
        .AtLeast(0);
    t.Property("slopeLimit", &CC::slopeLimit, &CC::SetSlopeLimit)
        .Doc("the steepest slope it walks up, in degrees")
        .AtLeast(0);
    t.Property("skinWidth", &CC::skinWidth, &CC::SetSkinWidth)
        .Doc("the gap kept between the capsule and what it touches, in units")
        .AtLeast(0);
}

}  // namespace platform
