#pragma once
// What the autoplay bot can see of the level it plays: every gate and hoop with its operation,
// every machine with its health, the solid things in the way, the fail zones and kill zones,
// the endings, and the ground, each as a world-space box. It reads only what a player sees on
// screen (labels, shapes, positions), never the game's hidden state.

#include "mechanics/MultiplyGate.h"
#include "platform/math/Vec3.h"

#include <string>
#include <vector>

namespace platform {
class Collider;
class World;
}  // namespace platform

namespace game {

struct SightBox {
    platform::Vec3 min;
    platform::Vec3 max;
};

enum class SightKind {
    Gate,        // a gate or hoop: an operation on the stack
    Machine,     // drains the stack one unit per frame of contact until its health is gone
    Solid,       // an obstacle or crash wall: knocks back and costs one unit
    FailGround,  // touching it loses the level
    KillZone,    // a fail trigger: entering it loses the level
    Finish,      // the finish line: entering it wins
    Chest,       // the treasure chest: entering it wins
    Step,        // a step of the level-end staircase: landing on it wins with its multiplier
    Ground,      // something to stand on
};

struct SightFeature {
    SightKind kind = SightKind::Ground;
    SightBox box;
    MultiplyGate::Signum op = MultiplyGate::Signum::Plus;
    int amount = 0;    // a gate's operand, a machine's health, a step's multiplier
    std::string path;  // the object's path, for reports
    // The lowest point of its top face: below box.max.y where the top slopes, as on a ramp.
    float topLow = 0;
};

struct LevelSight {
    std::vector<SightFeature> features;  // sorted by the box's nearest z
    float playerRadius = 0.5f;
};

// The world-space bounds of a collider's shape, lossy scale and rotation included.
SightBox ColliderBounds(const platform::Collider& collider);

// Looks at every active object of the open scenes, skipping the player's own hierarchy.
LevelSight LookAtLevel(platform::World& world);

// A gate's operation applied to a stack count the way the gate applies it.
int64_t ApplyGate(MultiplyGate::Signum op, int64_t amount, int64_t stack);

}  // namespace game
