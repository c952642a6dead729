#pragma once
// One floating label in the world: it appears at its start position, grows its font, rises
// (optionally wobbling), then fades out and hides itself, ready to be shown again by its pool.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <string>

namespace platform {
class Transform;
class WorldText;
}  // namespace platform

namespace game {

class RisingText final : public platform::Component {
  public:
    // World units of label height per font-size point.
    static constexpr float kUnitsPerPoint = 0.01f;

    platform::Ref<platform::Transform> lookAtTransform;
    float duration = 0;
    float riseDuration = 0;
    float rise_speed = 0;
    float scaleSpeed = 0;
    int32_t MaxFontsize = 0;
    bool minus = false;
    bool words = false;
    int32_t points = 0;
    std::string word;
    bool noise = false;
    float noiseFactor = 1;
    float noiseMoveFactor = 10;
    float noiseMovement = 1;
    platform::Ref<platform::WorldText> text;
    platform::Vec3 startPosition;
    platform::Rgba color = platform::Rgba::White();
    bool globalSpace = false;

    void onActivate() override;
    void onFrame() override;
    void Setup();

    float alpha() const { return alpha_; }
    float fontSize() const { return fontSize_; }

  private:
    void ShowFontSize();

    platform::Vec3 crds_delta;
    float alpha_ = 0;
    float life_loss = 0;
    float timer = 0;
    float fontSize_ = 0;
};

}  // namespace game
