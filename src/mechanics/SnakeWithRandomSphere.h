#pragma once
// The trail of the stack: a chain of trail points easing after a point on the character, each
// toward the one before it plus an offset, optionally followed by physical bodies; the stack's
// items sit in small clouds around the points.

#include "platform/content/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {
class GameObject;
class Rigidbody;
class Template;
}  // namespace platform

namespace game {

class RandomSpherePoint;

class SnakeWithRandomSphere final : public platform::Component {
  public:
    static constexpr int kTrailPoints = 50;

    platform::Ref<platform::GameObject> firstPart;
    float followSpeed = 0;
    int32_t sphereAmount = 0;
    platform::Vec3 offset{0, 0, 0.6f};
    std::vector<platform::Ref<platform::Rigidbody>> collider;
    platform::AssetRef<platform::Template> colliderPrefab;
    float radiusSize = 0;
    float radiusZsize = 0;
    bool fixY = false;
    float colliderFollowSpeed = 0;
    std::vector<platform::Ref<RandomSpherePoint>> _beans;
    bool useCollider = false;

    void onCreate() override;
    void onFrame() override;

    const std::array<platform::Vec3, kTrailPoints>& trailPoints() const { return positions; }

  private:
    platform::Vec3 SetPos(platform::Vec3 currentBody, platform::Vec3 prevBody);
    void Drive(size_t body, platform::Vec3 point);
    platform::Vec3 BodyPosition(size_t body) const;

    std::array<platform::Vec3, kTrailPoints> positions{};
    platform::Vec3 newPos;
    // The easing factor of the frame being stepped.
    float ease_ = 0;
};

}  // namespace game
