#pragma once
// Holds this object's body to another body at an anchor point, the way a ragdoll's bones
// hang together: a cone-twist joint (a shoulder or hip: swing within a cone about the axis,
// twist about it within a limit) or a hinge (a knee or elbow: turns about the axis between
// two angles). Both bodies must be in play for the joint to act; it pairs them up whenever
// they are and lets go before either leaves.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace platform {

class Rigidbody;

namespace detail {
struct JointRecord;
}

class Joint final : public Component {
  public:
    enum class Kind { ConeTwist = 0, Hinge = 1 };

    // The body this one hangs from (the parent bone).
    Ref<Rigidbody> connectedBody;
    Kind kind = Kind::ConeTwist;
    // In this object's local space.
    Vec3 anchor;
    Vec3 axis{1, 0, 0};
    // Degrees. A cone twist swings up to swingLimit away from the axis and twists up to
    // twistLimit about it; a hinge turns between lowLimit and highLimit.
    float swingLimit = 30;
    float twistLimit = 20;
    float lowLimit = -45;
    float highLimit = 45;

    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override;

    // Whether Bullet holds the two bodies together right now.
    bool engaged() const;

    detail::JointRecord* record() const { return record_; }
    void SetRecord(detail::JointRecord* record) { record_ = record; }

  private:
    detail::JointRecord* record_ = nullptr;
};

}  // namespace platform
