/*
 * Moves a list of objects toward slots behind a leader, closing a share of the remaining gap each
 * frame. The pass runs front to back: places across and in depth are measured from the leader,
 * height from the member just ahead, which has already moved this frame. A missing entry makes
 * SetPos fail, and the list is then compacted before the pass goes on.
 */
#include "mechanics/SnakeMovement.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"

#include <algorithm>

namespace game {

using namespace platform;

void SnakeMovement::onFrame() {
    if (_allBodyParts.empty()) return;
    // Held to 0..1 so a high followSpeed lands on the place instead of overshooting; a speed of 5
    // with a 0.02 s step gives 0.1.
    ease_ = Mathf::Clamp01(followSpeed * Time::fixedDeltaTime());
    if (!SetPos(_allBodyParts[0].get(), firstPart.get(), false, 0)) DropMissingMembers();
    // The size is read again on each turn because a drop shortens the list; members behind the gap
    // move up an index and so take a new slot.
    for (size_t i = 1; i < _allBodyParts.size(); ++i) {
        if (!SetPos(_allBodyParts[i].get(), _allBodyParts[i - 1].get(),
                    i + 1 == _allBodyParts.size(), static_cast<int>(i)))
            DropMissingMembers();
    }
}

bool SnakeMovement::SetPos(GameObject* currentBody, GameObject* prevBody, bool /*isLast*/, int n) {
    const GameObject* leader = firstPart.get();
    if (!currentBody || !prevBody || !leader) return false;
    Transform& member = currentBody->transform();
    const Vec3 here = member.position();
    const Vec3 ahead = prevBody->transform().position();
    const Vec3 lead = leader->transform().position();
    // For n = 4, e is -0.5 and the row is 1, so the target is lead.x - 0.5 * offset.x, ahead.y +
    // 0.5 * offset.y, lead.z - 0.1.
    const float e = static_cast<float>(n % 3) - 1.5f;
    const int rowIndex = n / 3;  // three abreast
    const float row = static_cast<float>(rowIndex);
    const Vec3 target{lead.x + offset.x * e, ahead.y + offset.y + offset.y * e,
                      lead.z - 0.1f * row};
    newPos = Vec3::Lerp(here, target, ease_);
    // Uses the member's position from before this frame's move; only the x and y angles are
    // replaced, its z angle stays.
    const Vec3 look = Quat::LookRotation(here - ahead).EulerAngles();
    member.SetEulerAngles({look.x, look.y, member.eulerAngles().z});
    if (fixY) newPos.y = here.y;
    member.SetPosition(newPos);
    return true;
}

void SnakeMovement::DropMissingMembers() {
    std::erase_if(_allBodyParts, [](const Ref<GameObject>& member) { return !member; });
}

SKIPPERHOP_COMPONENT(SnakeMovement, "SnakeMovement") {
    t.Field("playerMovement", &SnakeMovement::playerMovement)
        .Doc("not used in play; kept so older content loads");
    t.Field("firstPart", &SnakeMovement::firstPart).Doc("the leader the chain follows");
    t.Field("minDistance", &SnakeMovement::minDistance)
        .Doc("not used in play; kept so older content loads");
    t.Field("_allBodyParts", &SnakeMovement::_allBodyParts)
        .Doc("the chain's members in order; the first is placed on the leader");
    t.Field("followSpeed", &SnakeMovement::followSpeed)
        .Doc("share of the gap to its place each member closes per second");
    t.Field("offset", &SnakeMovement::offset)
        .Doc("spacing of a row's three members across (x) and up (y), in units");
    t.Field("minOffset", &SnakeMovement::minOffset)
        .Doc("not used in play; kept so older content loads");
    t.Field("maxOffset", &SnakeMovement::maxOffset)
        .Doc("not used in play; kept so older content loads");
    t.Field("fixY", &SnakeMovement::fixY).Doc("members keep their own height");
}

}  // namespace game
