/*
 * Steps a fixed array of trail points, then places the stack's items around them. onFrame eases
 * point 0 toward firstPart and walks down the chain, each point aiming at the one before it
 * through SetPos. With useCollider on, Drive steers a body toward each point and BodyPosition
 * feeds the body's real position back into the chain, so whatever holds a body back also shapes
 * the trail behind it. The items come last because they need the finished points.
 */
#include "mechanics/SnakeWithRandomSphere.h"

#include "mechanics/RandomSpherePoint.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Log.h"

namespace game {

using namespace platform;

void SnakeWithRandomSphere::onCreate() {
    positions.fill(Vec3::Zero());
    // Bodies already in the field are dropped, so that body i belongs to trail point i.
    collider.clear();
    collider.reserve(kTrailPoints);
    if (!colliderPrefab) return;  // a trail of points only
    for (int i = 0; i < kTrailPoints; ++i) {
        GameObject* made = Instantiate(colliderPrefab, transform().parent());
        // Stopping early leaves the list shorter than the trail; BodyPosition and Drive check the
        // index and do without the missing bodies.
        if (!made) return;
        Rigidbody* body = made->GetComponent<Rigidbody>();
        if (!body) {
            Log::Misuse("SnakeWithRandomSphere",
                        "colliderPrefab has no Rigidbody; the trail runs without bodies");
            return;
        }
        collider.emplace_back(body);
        made->SetActive(true);
    }
}

Vec3 SnakeWithRandomSphere::SetPos(Vec3 currentBody, Vec3 prevBody) {
    // With a point at z 0, its neighbour at z 1, an offset of 0.6 and an ease_ of 0.5, the result
    // is z 0.8.
    newPos = currentBody + ((prevBody + offset) - currentBody) * ease_;
    return newPos;
}

// The index must be below kTrailPoints, since the fallback reads positions without a check.
Vec3 SnakeWithRandomSphere::BodyPosition(size_t body) const {
    const Rigidbody* rb = body < collider.size() ? collider[body].get() : nullptr;
    return rb ? rb->position() : positions[body];
}

void SnakeWithRandomSphere::Drive(size_t body, Vec3 point) {
    // Speed follows the remaining distance: a body 2 units away with a colliderFollowSpeed of 10
    // gets 20 units per second, and less as it closes in.
    if (Rigidbody* rb = body < collider.size() ? collider[body].get() : nullptr)
        rb->SetVelocity((point - rb->position()) * colliderFollowSpeed);
}

void SnakeWithRandomSphere::onFrame() {
    // The physics step, not the frame time: the trail closes the same share every frame.
    ease_ = Mathf::Clamp01(followSpeed * Time::fixedDeltaTime());
    if (const GameObject* leader = firstPart.get())
        positions[0] = SetPos(positions[0], leader->transform().position());
    Drive(0, positions[0]);
    for (size_t i = 1; i < kTrailPoints; ++i) {
        if (useCollider) positions[i - 1] = BodyPosition(i - 1);
        positions[i] = SetPos(positions[i], positions[i - 1]);
        if (useCollider) Drive(i, positions[i]);
    }
    const size_t perPoint = static_cast<size_t>(sphereAmount > 0 ? sphereAmount : 1);
    for (size_t j = 0; j < _beans.size(); ++j) {
        RandomSpherePoint* item = _beans[j].get();
        if (!item) continue;
        // With 3 items per point, items 0 to 2 go to point 1 and items 3 to 5 to point 2; items
        // 147 to 149 wrap round to point 0. A missing item keeps its index, so the others do not
        // shift.
        const size_t k = (j / perPoint + 1) % kTrailPoints;
        const Vec3 anchor = useCollider ? BodyPosition(k) : positions[k];
        const Vec3 p = item->point;
        item->transform().SetPosition(anchor +
                                      Vec3{p.x * radiusSize, p.y * radiusSize, p.z * radiusZsize});
    }
}

SKIPPERHOP_COMPONENT(SnakeWithRandomSphere, "SnakeWithRandomSphere") {
    t.Field("firstPart", &SnakeWithRandomSphere::firstPart);
    t.Field("followSpeed", &SnakeWithRandomSphere::followSpeed);
    t.Field("sphereAmount", &SnakeWithRandomSphere::sphereAmount).AtLeast(1);
    t.Field("offset", &SnakeWithRandomSphere::offset);
    t.Field("collider", &SnakeWithRandomSphere::collider);
    t.Field("colliderPrefab", &SnakeWithRandomSphere::colliderPrefab);
    t.Field("radiusSize", &SnakeWithRandomSphere::radiusSize);
    t.Field("radiusZsize", &SnakeWithRandomSphere::radiusZsize);
    t.Field("fixY", &SnakeWithRandomSphere::fixY);
    t.Field("colliderFollowSpeed", &SnakeWithRandomSphere::colliderFollowSpeed);
    t.Field("_beans", &SnakeWithRandomSphere::_beans);
    t.Field("useCollider", &SnakeWithRandomSphere::useCollider);
}

}  // namespace game
