#pragma once
// One button of the settings panel: scales in when the panel opens and out when it closes,
// hiding itself once it has shrunk.

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace game {

class Configbtn final : public platform::Component {
  public:
    float approachSpeed = 0.2f;
    float growthBound = 1;
    float shrinkBound = 0;
    float currentRatio = 1;
    bool grow = true;
    bool shrink = false;
    float delay = 0;

    void onActivate() override;
    void onFrame() override;

  private:
    float epsilon_ = 0.01f;
    platform::Vec3 scaleVector_{1, 1, 1};
};

}  // namespace game
