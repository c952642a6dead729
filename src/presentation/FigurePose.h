#pragma once
// Poses the character's jointed figure from its animation parameters each frame: "Flying"
// holds the arms out like wings and each "Flap" trigger beats them down once; "Running" swings
// arms and legs at a run; a walker's "Speed" swings them as fast and as far as it walks; with
// none of these it stands at rest. Only the limbs' local turns change, a change of mode easing in
// so it never snaps; what moves the character is left alone. The ragdoll copies this pose when a
// level is lost, so the figure falls as it was.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform

namespace game {

class FigurePose final : public platform::Component {
  public:
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::Transform> head;
    platform::Ref<platform::Transform> armL;
    platform::Ref<platform::Transform> armR;
    platform::Ref<platform::Transform> legL;
    platform::Ref<platform::Transform> legR;

    void onLateFrame() override;

    // The turns (Euler degrees) of the limbs: head, arms, legs (left first).
    struct Pose {
        platform::Vec3 head, armL, armR, legL, legR;
    };
    // The pose for how far into flight the figure is (0 on the ground, 1 in the air), how far
    // (degrees) its stride reaches, the stride's phase (in turns) and the time since the last
    // flap began (negative: none under way).
    static Pose Target(float flight, float reach, float phase, float sinceFlap);
    const Pose& pose() const { return pose_; }

  private:
    Pose pose_{};
    float flight_ = 0;
    float reach_ = 0;
    float phase_ = 0;
    float sinceFlap_ = -1;
};

}  // namespace game
