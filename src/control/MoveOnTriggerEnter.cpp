/*
 * Each object of m_objects is made inactive on the first frame, then shown again when a collider
 * tagged Player overlaps this one. That overlap sets started and launches one MoveToTarget routine
 * per object, paired with targets by index. From then on the routines run independently of each
 * other, one step per frame, and each ends on its own.
 */
#include "control/MoveOnTriggerEnter.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

namespace {

// Close enough to the target: within about 0.32 units.
constexpr float kArrived = 0.1f;

}  // namespace

void MoveOnTriggerEnter::onFirstFrame() {
    for (const Ref<Transform>& object : m_objects)
        if (Transform* o = object.get()) o->gameObject().SetActive(false);
}

void MoveOnTriggerEnter::onOverlapBegin(Collider& other) {
    if (started || !other.gameObject().CompareTag("Player")) return;
    started = true;
    // Content pairs every object with a target; the bound keeps a live edit from reading past
    // the targets.
    for (size_t i = 0; i < m_objects.size() && i < targets.size(); ++i) {
        Transform* object = m_objects[i].get();
        if (!object) continue;
        object->gameObject().SetActive(true);
        StartRoutine(MoveToTarget(m_objects[i], targets[i]));
    }
}

// Both refs are resolved again on every pass, because either transform can go away while the
// routine waits for the next frame.
Routine MoveOnTriggerEnter::MoveToTarget(Ref<Transform> go, Ref<Transform> t) {
    for (;;) {
        Transform* object = go.get();
        const Transform* target = t.get();
        if (!object || !target) co_return;
        const Vec3 p = object->position();
        const Vec3 goal = target->position();
        // SqrDistance is compared with 0.1, so the distance itself is about 0.316. The object
        // stays where it stopped rather than snapping onto the target.
        if (!(Vec3::SqrDistance(p, goal) > kArrived)) co_return;
        // At speed 10 a 0.02 s frame closes 0.2 of the gap; from 0.1 s up the clamp lands it on
        // the goal instead of past it.
        object->SetPosition(p + (goal - p) * Mathf::Clamp01(Time::deltaTime() * speed));
        co_await WaitForEndOfFrame();
    }
}

SKIPPERHOP_COMPONENT(MoveOnTriggerEnter, "MoveOnTriggerEnter") {
    t.Field("m_objects", &MoveOnTriggerEnter::m_objects)
        .Doc("objects hidden at the start and moved to their targets when the character enters");
    t.Field("targets", &MoveOnTriggerEnter::targets)
        .Doc("where each object of m_objects goes, by position in the list");
    t.Rule(
        "targets", "at least as many as m_objects", [](const MoveOnTriggerEnter& c) -> std::string {
            return c.targets.size() >= c.m_objects.size()
                       ? ""
                       : std::to_string(c.m_objects.size()) + " objects but " +
                             std::to_string(c.targets.size()) + " targets; each object needs one";
        });
}

}  // namespace game
