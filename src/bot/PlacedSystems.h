#pragma once
// What a level places for the player to meet, as play starts: every gate, hoop, coin, machine,
// obstacle, mover, trigger reaction, bulb, stair and platform, and the hazards and endings
// beside them, each with the colliders of its subtree. While a run plays, Watch() marks those
// the character touched, entered or rode, so a report can say what no run ever met; it also
// says whether something is within reach (a decision to make) and what the character last ran
// into (why a run was lost).

#include "bot/LevelSight.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Collider;
class GameObject;
class World;
}  // namespace platform

namespace game {

// A collider a placed thing is met by, with its world bounds kept until its transform moves or
// its shape changes: most of a level stands still, and the bounds are read every frame.
class WatchedCollider {
  public:
    explicit WatchedCollider(platform::Collider* collider);
    const platform::Collider* get() const;
    // ColliderBounds of the collider, which must be present.
    const SightBox& bounds() const;

  private:
    platform::Ref<platform::Collider> collider_;
    mutable SightBox bounds_;
    mutable uint64_t version_ = UINT64_MAX;  // the transform version the bounds were taken at
    mutable uint32_t shapeVersion_ = 0;
};

struct PlacedSystem {
    std::string path;     // from the level's root; namesakes get "#2", "#3" in visiting order
    std::string kind;     // "gate", "hoop", "coin", "machine", "obstacle", "mover", ...
    bool toMeet = true;   // part of what a player is meant to meet (not a fall or an ending)
    bool hazard = false;  // can change the stack or end the level
    bool visible = true;  // a mesh in its subtree, or hidden on purpose
    bool met = false;
    platform::Ref<platform::GameObject> object;
    std::vector<WatchedCollider> colliders;
    std::vector<size_t> choiceOf;  // the other gates of the same choice, met with it
    // For a trigger reaction, whether what it does has been seen: a glide has run, a clip
    // its animation trigger drives has played. Touching its trigger alone does not meet it.
    std::function<bool()> reacted;
    bool touched = false;
};

// The box a character fills: its collider's bounds, or for a walker its controller's capsule.
SightBox CharacterBounds(const platform::GameObject& character);

class PlacedSystems {
  public:
    // Everything the current level places (empty when no level is in play).
    void Gather(platform::World& world);
    // Marks what the character's box touches now (and the gates, walls and machines it passes
    // closely, and the other gates of the choice it made);
    // a coin that has gone was taken.
    void Watch(const SightBox& character, double seconds);
    // Whether something not met yet lies in the box (the character's reach).
    bool AnyWithin(const SightBox& reach) const;
    // The hazard the character touched last, within `window` seconds of now, as
    // "kind path"; empty when none.
    std::string LastHazard(double seconds, double window) const;

    const std::vector<PlacedSystem>& systems() const { return systems_; }

  private:
    std::vector<PlacedSystem> systems_;
    size_t lastHazard_ = SIZE_MAX;
    double lastHazardAt_ = -1;
};

}  // namespace game
