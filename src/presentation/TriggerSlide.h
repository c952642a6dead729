#pragma once
// A small animation clip played by an animation trigger: each time `trigger` is set on its
// animator, it takes the trigger and slides its object to where it first stood plus `offset`
// (in its parent's space) over `duration` seconds, easing out. Setting the trigger again
// replays the slide from wherever the object is, so it never drifts past its goal.

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <string>

namespace game {

class TriggerSlide final : public platform::Component {
  public:
    platform::Ref<platform::Animator> animator;
    std::string trigger = "activate";
    platform::Vec3 offset;
    float duration = 1;

    void onCreate() override;
    void onFrame() override;

    // How many times the trigger started the slide.
    int32_t played() const { return played_; }

  private:
    platform::Vec3 home_;
    platform::Vec3 from_;
    float elapsed_ = -1;  // below 0 while resting
    int32_t played_ = 0;
};

}  // namespace game
