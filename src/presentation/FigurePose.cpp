#include "presentation/FigurePose.h"

#include "platform/animation/Animator.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace platform;

namespace {

constexpr float kTau = 6.28318531f;
// A hanging limb turned by +x swings backwards, by +z toward +x (the figure's right).
constexpr float kWingsOut = 70;  // arms held out while flying
constexpr float kFlapBeat = 55;  // how far one flap beats them down
constexpr float kFlapSeconds = 0.3f;
constexpr float kLegsTrail = 20;  // legs trailing back in flight
constexpr float kRunSwing = 50;
constexpr float kWalkSwing = 35;
constexpr float kRunStrides = 2.6f;   // strides per second at a run
constexpr float kWalkStrides = 1.8f;  // at a walker's full speed
constexpr float kBlendRate = 8;       // per second, from one mode to the next

Vec3 Blend(Vec3 from, Vec3 to, float t) {
    return from + (to - from) * t;
}

void Turn(const Ref<Transform>& limb, Vec3 degrees) {
    if (Transform* t = limb.get()) t->SetLocalRotation(Quat::Euler(degrees));
}

}  // namespace

FigurePose::Pose FigurePose::Target(float flight, float reach, float phase, float sinceFlap) {
    const float swing = std::sin(phase * kTau);
    // On the ground: arms and legs swing opposite, as far as the stride reaches.
    const float s = reach * swing;
    const Pose ground{{3 * std::fabs(swing) * (reach / kRunSwing), 0, 0},
                      {0.8f * s, 0, -4},
                      {-0.8f * s, 0, 4},
                      {-s, 0, 0},
                      {s, 0, 0}};
    if (flight <= 0) return ground;
    // In the air: a flap beats the wings down and lifts them again; between flaps they flutter.
    const float beat = sinceFlap >= 0 && sinceFlap < kFlapSeconds
                           ? kFlapBeat * std::sin(3.14159265f * sinceFlap / kFlapSeconds)
                           : 0.0f;
    const float wings = kWingsOut - beat + 4 * swing;
    const Pose air{{-8, 0, 0},
                   {0, 0, -wings},
                   {0, 0, wings},
                   {kLegsTrail + 6 * swing, 0, 0},
                   {kLegsTrail - 6 * swing, 0, 0}};
    return {Blend(ground.head, air.head, flight), Blend(ground.armL, air.armL, flight),
            Blend(ground.armR, air.armR, flight), Blend(ground.legL, air.legL, flight),
            Blend(ground.legR, air.legR, flight)};
}

void FigurePose::onLateFrame() {
    const Animator* a = animator.get();
    const bool flying = a && a->GetBool("Flying");
    const bool running = a && a->GetBool("Running");
    const float speed = a ? std::min(std::fabs(a->GetFloat("Speed")), 1.0f) : 0.0f;
    if (a && a->GetTrigger("Flap")) {
        animator->ResetTrigger("Flap");
        sinceFlap_ = 0;
    }
    const float dt = Time::deltaTime();
    if (sinceFlap_ >= 0) sinceFlap_ += dt;
    if (sinceFlap_ >= kFlapSeconds) sinceFlap_ = -1;
    // A change of mode eases in; the swing and the beat themselves are never held back.
    const float ease = Mathf::Clamp01(dt * kBlendRate);
    flight_ += ((flying ? 1.0f : 0.0f) - flight_) * ease;
    reach_ += ((running ? kRunSwing : kWalkSwing * speed) - reach_) * ease;
    const float strides = flying ? 0.7f : running ? kRunStrides : kWalkStrides * speed;
    phase_ = std::fmod(phase_ + strides * dt, 1.0f);

    pose_ = Target(flight_, reach_, phase_, sinceFlap_);
    Turn(head, pose_.head);
    Turn(armL, pose_.armL);
    Turn(armR, pose_.armR);
    Turn(legL, pose_.legL);
    Turn(legR, pose_.legR);
}

SKIPPERHOP_COMPONENT(FigurePose, "FigurePose") {
    t.Field("animator", &FigurePose::animator)
        .Doc("the animator whose Flying, Flap, Running and Speed pose the figure");
    t.Field("head", &FigurePose::head).Doc("the head, turned a little with the pose");
    t.Field("armL", &FigurePose::armL).Doc("the left arm, turned at the shoulder");
    t.Field("armR", &FigurePose::armR).Doc("the right arm, turned at the shoulder");
    t.Field("legL", &FigurePose::legL).Doc("the left leg, turned at the hip");
    t.Field("legR", &FigurePose::legR).Doc("the right leg, turned at the hip");
}

}  // namespace game
