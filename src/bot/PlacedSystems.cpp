/*
 * Keeps a checklist of what the current level holds and ticks entries off as the character meets
 * them. Gather has to run first: it walks the level, names each object's kind and collects its
 * colliders. Watch then takes the character's box and the time, and updates the met marks and the
 * last hazard, which AnyWithin and LastHazard read. Entries refer to each other, and the last
 * hazard is stored, by index into systems_, so the list must keep its order until the next Gather.
 */
#include "bot/PlacedSystems.h"

#include "control/EnableOnTrigger.h"
#include "control/Follower.h"
#include "control/LerpMultipleWaypoints.h"
#include "control/LightBulbColor.h"
#include "control/MoveBetweenPoints.h"
#include "control/MoveOnTriggerEnter.h"
#include "control/MovingPlatform.h"
#include "control/NotKinematicOnCollision.h"
#include "control/RemoveOnTriggerEnter.h"
#include "control/Rotate.h"
#include "control/StairClimb.h"
#include "control/StartWaypointRun.h"
#include "flow/LevelPrefabs.h"
#include "mechanics/CoinPickup.h"
#include "mechanics/HiddenOnPurpose.h"
#include "mechanics/Hoop.h"
#include "mechanics/LevelEnding.h"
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
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/TriggerSlide.h"

#include <algorithm>
#include <map>

namespace game {

using namespace platform;

namespace {

// How near the character's box has to come to count as touching: a trigger fires on contact,
// a platform is ridden from its top.
constexpr float kTouch = 0.2f;
// Below its feet a walker's capsule floats a little over what it stands on.
constexpr float kStandOn = 0.6f;
// A gate, a wall or a machine is met too when the character passes it this closely: it was
// in the way.
constexpr float kDodge = 1.5f;
// A reveal glides something only toward a target further away than where it stops.
constexpr float kGlide = 0.35f;

// A null name means the object is nothing to track, and Gather leaves it out.
struct Kind {
    const char* name = nullptr;
    bool toMeet = true;
    bool hazard = false;
};

// What an object is to the player, by the first of its components that says.
Kind KindOf(const GameObject& obj, const LayerMask& obstacle, const LayerMask& fail) {
    // Order matters, since an object may carry several of these components: one with both Hoop and
    // MultiplyGate is a hoop, and a coin that also rotates is a coin, not a mover.
    if (obj.GetComponent<CoinPickup>()) return {"coin", true, false};
    if (obj.GetComponent<Hoop>()) return {"hoop", true, true};
    if (obj.GetComponent<MultiplyGate>()) return {"gate", true, true};
    if (obj.GetComponent<TindlMachine>()) return {"machine", true, true};
    if (obj.GetComponent<LightBulbColor>()) return {"bulb", true, false};
    if (obj.GetComponent<MovingPlatform>()) return {"platform", true, false};
    if (obj.GetComponent<StairClimb>()) return {"stair", true, false};
    if (obj.GetComponent<MoveBetweenPoints>() || obj.GetComponent<LerpMultipleWaypoints>() ||
        obj.GetComponent<Rotate>() || obj.GetComponent<Follower>() ||
        obj.GetComponent<StartWaypointRun>())
        return {"mover", true, false};
    if (obj.GetComponent<EnableOnTrigger>() || obj.GetComponent<MoveOnTriggerEnter>() ||
        obj.GetComponent<RemoveOnTriggerEnter>() || obj.GetComponent<NotKinematicOnCollision>())
        return {"trigger", true, false};
    // A zone whose fail flag is off is not a fall and goes on to the tests below.
    if (const auto* zone = obj.GetComponent<LevelFailTrigger>(); zone && zone->fail)
        return {"fall", false, true};
    if (obj.GetComponent<Meta>() || obj.GetComponent<TreasureChest>() ||
        obj.GetComponent<LevelEnding>() || obj.GetComponent<LevelEndingMultiplier>())
        return {"ending", false, true};
    // Layers speak only for solid colliders and only after the components had their say. Fail
    // comes before obstacle, the same order as in Classify.
    const auto* collider = obj.GetComponent<Collider>();
    if (collider && !collider->isTrigger()) {
        if (fail.Contains(obj.layer())) return {"fail ground", false, true};
        if (obstacle.Contains(obj.layer())) return {"obstacle", true, true};
    }
    return {};
}

// Boxes that only share a face overlap too, as the comparisons include equality.
bool Overlap(const SightBox& a, const SightBox& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// The level's root is itself checked, but the walk ends there, so a marker above the level has no
// effect.
bool HiddenOnPurposeAt(const Transform& t, const Transform* levelRoot) {
    for (const Transform* p = &t; p; p = p == levelRoot ? nullptr : p->parent())
        if (p->gameObject().GetComponent<HiddenOnPurpose>()) return true;
    return false;
}

// One enabled renderer in the subtree is enough, so a parent without a mesh of its own is visible
// through its children.
bool HasMesh(const GameObject& obj) {
    std::vector<MeshRenderer*> meshes;
    obj.GetComponentsInChildren(meshes);
    return std::any_of(meshes.begin(), meshes.end(),
                       [](const MeshRenderer* m) { return m->enabled(); });
}

// What a trigger reaction does that a player can see, checked once its trigger was entered:
// a reveal's glide toward a target elsewhere, a clip driven by the animation trigger it fires.
// Empty for reactions whose touch is the whole of it.
std::function<bool()> ReactionOf(GameObject& obj, const GameObject& level) {
    // Each part is a condition polled later; an object with both components has reacted only when
    // both conditions hold.
    std::vector<std::function<bool()>> parts;
    if (auto* reveal = obj.GetComponent<MoveOnTriggerEnter>()) {
        bool glides = false;
        // Objects and targets pair up by index, and extras in the longer list are ignored.
        // Distances are taken now, while things still stand where the level put them; after a
        // glide the gap would be gone. One pair further apart than kGlide is enough, and without
        // one this part stays false.
        for (size_t i = 0; i < reveal->m_objects.size() && i < reveal->targets.size(); ++i) {
            const Transform* o = reveal->m_objects[i].get();
            const Transform* t = reveal->targets[i].get();
            glides = glides || (o && t && Vec3::Distance(o->position(), t->position()) > kGlide);
        }
        Ref<MoveOnTriggerEnter> ref(reveal);
        parts.emplace_back([ref, glides] { return glides && ref && ref->hasStarted(); });
    }
    if (const auto* fire = obj.GetComponent<EnableOnTrigger>()) {
        std::vector<TriggerSlide*> clips;
        level.GetComponentsInChildren(clips, true);
        // Only clips on the same animator can show what this trigger fires. They are held as Refs
        // and tested at each poll, since a clip may be gone by then. With no such clip the
        // condition stays false.
        std::vector<Ref<TriggerSlide>> readers;
        for (TriggerSlide* clip : clips)
            if (fire->animator && clip->animator.get() == fire->animator.get())
                readers.emplace_back(clip);
        parts.emplace_back([readers] {
            return std::any_of(readers.begin(), readers.end(),
                               [](const Ref<TriggerSlide>& r) { return r && r->played() > 0; });
        });
    }
    // An empty function tells Watch that touching alone meets the object.
    if (parts.empty()) return {};
    return [parts] {
        return std::all_of(parts.begin(), parts.end(), [](const auto& p) { return p(); });
    };
}

}  // namespace

WatchedCollider::WatchedCollider(Collider* collider) : collider_(collider) {}

const Collider* WatchedCollider::get() const {
    return collider_.get();
}

// Dereferences the collider, so get() must be checked first. The reference points into this
// object's cache, and a later call may overwrite it. version_ starts at UINT64_MAX so that the
// first call measures.
const SightBox& WatchedCollider::bounds() const {
    const Collider& c = *collider_;
    // A transform's version grows with every pose change of it or its parents, scale included.
    if (c.transform().version() != version_ || c.shapeVersion() != shapeVersion_) {
        bounds_ = ColliderBounds(c);
        version_ = c.transform().version();
        shapeVersion_ = c.shapeVersion();
    }
    return bounds_;
}

// Tries the controller first, then the first box, sphere or capsule on the object itself, and last
// a cube of side 1 around its position.
SightBox CharacterBounds(const GameObject& character) {
    const Vec3 p = character.transform().position();
    if (const auto* controller = character.GetComponent<CharacterController>()) {
        const float r = controller->radius();
        // The position is taken as the feet: the box rises from p.y by the height, or by the
        // radius if that is larger.
        return {{p.x - r, p.y, p.z - r},
                {p.x + r, p.y + std::max(controller->height(), r), p.z + r}};
    }
    for (const auto& c : character.components())
        if (const auto* collider = dynamic_cast<const Collider*>(c.get());
            collider && collider->shapeKind() != ColliderShape::Mesh &&
            collider->shapeKind() != ColliderShape::Controller)
            return ColliderBounds(*collider);
    return {p - Vec3{0.5f, 0.5f, 0.5f}, p + Vec3{0.5f, 0.5f, 0.5f}};
}

void PlacedSystems::Gather(World& /*world*/) {
    systems_.clear();
    // SIZE_MAX lies past the end of any list, so LastHazard answers with an empty string until a
    // hazard is touched. An old index would name the wrong object in the new list.
    lastHazard_ = SIZE_MAX;
    lastHazardAt_ = -1;
    const LevelPrefabs* levels = LevelPrefabs::Instance.get();
    const GameObject* level = levels ? levels->currentLevel.get() : nullptr;
    if (!level) return;
    LayerMask obstacle, fail;
    if (const StackManager* stack = StackManager::Instance.get())
        if (const auto* handler = stack->gameObject().GetComponent<ObstacleHandler>()) {
            obstacle = handler->obstacleLayer;
            fail = handler->failLayer;
        }
    const Transform* root = &level->transform();
    std::map<std::string, int> seen;
    // An explicit stack instead of recursion. Children are pushed in reverse so that they come off
    // in hierarchy order, parents before children; the numbering of namesakes depends on that
    // order.
    std::vector<const Transform*> open{root};
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        const GameObject& obj = t->gameObject();
        // Skips the subtree as well, so something switched on later in the run is not listed until
        // Gather is called again.
        if (!obj.activeInHierarchy()) continue;
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
            open.push_back(*it);
        const Kind kind = KindOf(obj, obstacle, fail);
        if (!kind.name) continue;
        PlacedSystem s;
        s.path = obj.Path();
        // Counted under the plain path: the first namesake keeps it, the second gets "#2", the
        // third "#3".
        if (const int n = ++seen[s.path]; n > 1) s.path += "#" + std::to_string(n);
        s.kind = kind.name;
        s.toMeet = kind.toMeet;
        s.hazard = kind.hazard;
        s.visible = HasMesh(obj) || HiddenOnPurposeAt(*t, root);
        s.object = const_cast<GameObject*>(&obj);
        if (s.kind == "trigger") s.reacted = ReactionOf(*s.object, *level);
        std::vector<Collider*> colliders;
        // Colliders of the whole subtree, so a tracked object nested in another shares its
        // colliders with the parent, and one touch can mark both.
        obj.GetComponentsInChildren(colliders);
        for (Collider* c : colliders)
            if (c->shapeKind() != ColliderShape::Mesh &&
                c->shapeKind() != ColliderShape::Controller)
                s.colliders.emplace_back(c);
        systems_.push_back(std::move(s));
    }
    // Gates and hoops side by side or one above the other at the same place along the track
    // are one choice: going through one of them meets them all.
    std::vector<SightBox> bounds(systems_.size());
    // The last trigger found stands for the system. One without a trigger keeps a box of no
    // length, which choice() turns away.
    for (size_t i = 0; i < systems_.size(); ++i)
        for (const WatchedCollider& c : systems_[i].colliders)
            if (c.get() && c.get()->isTrigger()) bounds[i] = c.bounds();
    const auto choice = [&](size_t i) {
        return (systems_[i].kind == "gate" || systems_[i].kind == "hoop") &&
               bounds[i].max.z > bounds[i].min.z;
    };
    // Only z is compared, so x and height may differ freely: gates at z 10 to 11 and 10.5 to 11.5
    // are one choice, one at 12 to 13 is not. Both directions get stored. Links do not chain: if A
    // overlaps B and B overlaps C, but A not C, meeting A marks B alone.
    for (size_t i = 0; i < systems_.size(); ++i)
        for (size_t k = 0; k < systems_.size(); ++k)
            if (i != k && choice(i) && choice(k) && bounds[i].min.z <= bounds[k].max.z &&
                bounds[k].min.z <= bounds[i].max.z)
                systems_[i].choiceOf.push_back(k);
}

// Meant to be called each frame, with `seconds` on the same clock that LastHazard is asked with.
void PlacedSystems::Watch(const SightBox& character, double seconds) {
    // Deeper below than elsewhere: with the box's bottom at y = 1, a platform whose top is at 0.4
    // still counts as ridden, while to the sides and above the margin is 0.2.
    const SightBox touch{character.min - Vec3{kTouch, kStandOn, kTouch},
                         character.max + Vec3{kTouch, kTouch, kTouch}};
    const SightBox dodge{character.min - Vec3{kDodge, kDodge, kDodge},
                         character.max + Vec3{kDodge, kDodge, kDodge}};
    for (size_t i = 0; i < systems_.size(); ++i) {
        PlacedSystem& s = systems_[i];
        const GameObject* obj = s.object.get();
        // Has to come before the inactive check below, which would skip a taken coin and leave it
        // unmet.
        if (s.kind == "coin" && !s.met && (!obj || !obj->activeInHierarchy())) {
            s.met = true;
            continue;
        }
        // touched is set only where reacted holds a function, so the call is never made on an
        // empty one. It also stands before the inactive check, so a reaction still counts when its
        // trigger has switched itself off.
        if (s.touched && !s.met && s.reacted()) s.met = true;
        if (!obj || !obj->activeInHierarchy()) continue;
        for (const WatchedCollider& watched : s.colliders) {
            const Collider* c = watched.get();
            // Tested per collider, as a child can be switched off while the tracked object stays
            // on.
            if (!c || !c->enabled() || !c->gameObject().activeInHierarchy()) continue;
            const SightBox& bounds = watched.bounds();
            if (!Overlap(touch, bounds)) {
                // A near pass marks only this entry: it neither counts as the last hazard nor
                // meets the others of its choice. Falls and endings are left out because their
                // toMeet is false.
                if (s.hazard && s.toMeet && Overlap(dodge, bounds)) s.met = true;
                continue;
            }
            if (s.reacted)
                s.touched = true;
            else
                s.met = true;
            for (size_t k : s.choiceOf) systems_[k].met = true;
            // Entries already met get here too, so running into the same obstacle again renews the
            // time. When several hazards are touched in one call, the last in the list is kept.
            if (s.hazard) {
                lastHazard_ = i;
                lastHazardAt_ = seconds;
            }
            // One touching collider is enough for the entry.
            break;
        }
    }
}

bool PlacedSystems::AnyWithin(const SightBox& reach) const {
    for (const PlacedSystem& s : systems_) {
        // Endings and fail ground are not there to be met, yet they call for a decision, so they
        // count; falls do not. A trigger that was touched but has not reacted is still unmet and
        // counts as well.
        if (s.met || (!s.toMeet && s.kind != "ending" && s.kind != "fail ground")) continue;
        const GameObject* obj = s.object.get();
        if (!obj || !obj->activeInHierarchy()) continue;
        for (const WatchedCollider& watched : s.colliders)
            if (const Collider* c = watched.get();
                c && c->enabled() && Overlap(reach, watched.bounds()))
                return true;
    }
    return false;
}

// The window includes its end: a hazard touched at 10.0 with a window of 2 is still named at 12.0,
// but no longer at 12.5.
std::string PlacedSystems::LastHazard(double seconds, double window) const {
    if (lastHazard_ >= systems_.size() || seconds - lastHazardAt_ > window) return "";
    return systems_[lastHazard_].kind + " " + systems_[lastHazard_].path;
}

}  // namespace game
