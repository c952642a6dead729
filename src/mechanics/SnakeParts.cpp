/*
 * Strings members out from a pinned start toward a target, working out the step between neighbours
 * every frame from the current span. The number of gaps is taken once, at creation, from the list
 * as it is then. Each frame runs front to back, so a member eases toward a place measured from a
 * neighbour that has already moved, and a missing object ends the pass there, leaving the rest
 * where they were.
 */
#include "mechanics/SnakeParts.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace game {

using namespace platform;

void SnakeParts::onCreate() {
    // Gaps, not members: five members give 4. An empty list gives -1, which is never divided by
    // because onFrame returns early on an empty list and tests amount > 0.
    amount = static_cast<int32_t>(_allBodyParts.size()) - 1;
    if (_allBodyParts.empty() || !firstPart) return;
    if (GameObject* last = _allBodyParts.back().get())
        last->transform().SetPosition(firstPart->transform().position());
}

void SnakeParts::onFrame() {
    if (_allBodyParts.empty()) return;
    const GameObject* first = firstPart.get();
    const GameObject* target = targetPart.get();
    if (!first || !target) return;
    ease_ = Mathf::Clamp01(followSpeed * Time::fixedDeltaTime());
    // A single member has no gap to share out; it only stays pinned to the first object.
    const Vec3 span = target->transform().position() - first->transform().position();
    // With amount 4 and a span of 2 units, one step is 0.5 long; SetPos then multiplies it by
    // minDistance, so a minDistance of 1 spreads the chain over the whole span.
    direction = amount > 0 ? span / static_cast<float>(amount) : Vec3::Zero();
    GameObject* head = _allBodyParts[0].get();
    if (!head) return;
    head->transform().SetPosition(first->transform().position());
    for (size_t i = 1; i < _allBodyParts.size(); ++i) {
        GameObject* member = _allBodyParts[i].get();
        GameObject* ahead = _allBodyParts[i - 1].get();
        if (!member || !ahead) return;
        SetPos(*member, *ahead, false);
    }
}

void SnakeParts::SetPos(GameObject& currentBody, GameObject& prevBody, bool /*isLast*/) {
    Transform& member = currentBody.transform();
    const Vec3 ahead = prevBody.transform().position();
    member.SetPosition(Vec3::Lerp(member.position(), ahead + direction * minDistance, ease_));
    // Turning comes after the move so that the member faces its neighbour from the new place.
    member.LookAt(ahead);
}

SKIPPERHOP_COMPONENT(SnakeParts, "SnakeParts") {
    t.Field("playerMovement", &SnakeParts::playerMovement)
        .Doc("not used in play; kept so older content loads");
    t.Field("targetPart", &SnakeParts::targetPart).Doc("what the chain reaches toward (the hand)");
    t.Field("firstPart", &SnakeParts::firstPart).Doc("where the chain is pinned (the shoulder)");
    t.Field("minDistance", &SnakeParts::minDistance)
        .Doc("the spacing each member eases to behind the one before, in units");
    t.Field("_allBodyParts", &SnakeParts::_allBodyParts)
        .Doc("the chain's members in order, from the pinned one");
    t.Field("followSpeed", &SnakeParts::followSpeed)
        .Doc("share of the gap to its place each member closes per second");
    t.Field("lastBoneSpeed", &SnakeParts::lastBoneSpeed)
        .Doc("not used in play; kept so older content loads");
    t.Field("offset", &SnakeParts::offset).Doc("not used in play; kept so older content loads");
    t.Field("allParts", &SnakeParts::allParts).Doc("not used in play; kept so older content loads");
    t.Field("armShrinkSpeed", &SnakeParts::armShrinkSpeed)
        .Doc("not used in play; kept so older content loads");
}

}  // namespace game
