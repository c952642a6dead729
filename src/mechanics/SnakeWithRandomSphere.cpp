/*
 * Runs a trail of points behind a leader and scatters the stack's items around them. Each frame
 * the first point eases toward the leader and each later one toward the point before it; the items
 * are placed last, from the finished trail. With useCollider on, points and physics bodies feed
 * each other: a point sets its body's velocity, and the body's real position is read back before
 * the next point is worked out. The share closed per frame, ease_, must be set before SetPos is
 * called.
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

// Bodies are made in trail order, so collider[i] belongs to positions[i]. Stopping early leaves a
// shorter list, which BodyPosition and Drive allow for by checking the index.
void SnakeWithRandomSphere::onCreate() {
    positions.fill(Vec3::Zero());
    collider.clear();
    collider.reserve(kTrailPoints);
    if (!colliderPrefab) return;  // a trail of points only
    for (int i = 0; i < kTrailPoints; ++i) {
        GameObject* made = Instantiate(colliderPrefab, transform().parent());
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

// Closes the share ease_ of the gap to prevBody + offset: with ease_ at 0.2, a point 5 units away
// moves 1 unit. It also leaves the result in newPos.
Vec3 SnakeWithRandomSphere::SetPos(Vec3 currentBody, Vec3 prevBody) {
    newPos = currentBody + ((prevBody + offset) - currentBody) * ease_;
    return newPos;
}

// Falls back to the stored point when the body was never made or is gone, so the index must be
// valid for positions even if collider is shorter.
Vec3 SnakeWithRandomSphere::BodyPosition(size_t body) const {
    const Rigidbody* rb = body < collider.size() ? collider[body].get() : nullptr;
    return rb ? rb->position() : positions[body];
}

// Speed grows with the distance left: a body 0.5 units from its point with colliderFollowSpeed 10
// is sent at 5 units a second. Without a body this does nothing.
void SnakeWithRandomSphere::Drive(size_t body, Vec3 point) {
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
        // Taking the real position means a body held up by the level also holds back the points
        // behind it.
        if (useCollider) positions[i - 1] = BodyPosition(i - 1);
        positions[i] = SetPos(positions[i], positions[i - 1]);
        if (useCollider) Drive(i, positions[i]);
    }
    // At least 1, since it is the divisor below.
    const size_t perPoint = static_cast<size_t>(sphereAmount > 0 ? sphereAmount : 1);
    for (size_t j = 0; j < _beans.size(); ++j) {
        RandomSpherePoint* item = _beans[j].get();
        if (!item) continue;
        // Items start at point 1: with three per point, items 0 to 2 go to point 1 and 3 to 5 to
        // point 2. Past the last point the remainder wraps to point 0 and the clouds fill again. A
        // missing item still uses up its index, so the others keep their points.
        const size_t k = (j / perPoint + 1) % kTrailPoints;
        const Vec3 anchor = useCollider ? BodyPosition(k) : positions[k];
        const Vec3 p = item->point;
        // Stretches the unit-sphere point by radiusSize across and up and by radiusZsize in depth,
        // along the world axes.
        item->transform().SetPosition(anchor +
                                      Vec3{p.x * radiusSize, p.y * radiusSize, p.z * radiusZsize});
    }
}

SKIPPERHOP_COMPONENT(SnakeWithRandomSphere, "SnakeWithRandomSphere") {
    t.Field("firstPart", &SnakeWithRandomSphere::firstPart)
        .Doc("the point on the character the trail follows");
    t.Field("followSpeed", &SnakeWithRandomSphere::followSpeed)
        .Doc("share of the gap to its place each trail point closes per second");
    t.Field("sphereAmount", &SnakeWithRandomSphere::sphereAmount)
        .Doc("stack items that sit around each trail point")
        .AtLeast(1);
    t.Field("offset", &SnakeWithRandomSphere::offset)
        .Doc("where each trail point sits from the one before, in units");
    t.Field("collider", &SnakeWithRandomSphere::collider)
        .Doc("the bodies that follow the trail points, made from colliderPrefab at the start");
    t.Field("colliderPrefab", &SnakeWithRandomSphere::colliderPrefab)
        .Doc("a body made for each trail point; without it the trail has points only");
    t.Field("radiusSize", &SnakeWithRandomSphere::radiusSize)
        .Doc("width and height of an item's cloud around its point, in units");
    t.Field("radiusZsize", &SnakeWithRandomSphere::radiusZsize)
        .Doc("depth of an item's cloud around its point, in units");
    t.Field("fixY", &SnakeWithRandomSphere::fixY)
        .Doc("not used in play; kept so older content loads");
    t.Field("colliderFollowSpeed", &SnakeWithRandomSphere::colliderFollowSpeed)
        .Doc("how hard a trail body is pulled to its point, per second");
    t.Field("_beans", &SnakeWithRandomSphere::_beans)
        .Doc("the stack's items, placed in the clouds around the trail points");
    t.Field("useCollider", &SnakeWithRandomSphere::useCollider)
        .Doc("trail points follow their bodies, so the trail bumps into the level");
}

}  // namespace game
