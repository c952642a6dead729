#pragma once
// Turns the first finger's swipe, the arrow keys or the held pointer's horizontal movement
// into a direction and a magnitude once per frame, for other components to poll. A singleton
// that survives scene loads; it pauses while no level is in play.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/Statics.h"

namespace game {

class GameManager;

class TouchMovement final : public platform::Component {
  public:
    enum class InputType { Touch = 0, Arrows = 1, Mouse = 2 };
    enum class Direction { left = 0, right = 1, up = 2, down = 3, none = 4 };

    static inline platform::Ref<TouchMovement> Instance;

    Direction direction = Direction::none;
    float minMovement = 0.1f;
    bool useTouch = false;
    InputType inputType = InputType::Touch;
    float maxDelta = 5;
    float delta = 0;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

  private:
    void ReadTouch();
    void ReadArrows();
    void ReadMouse();

    platform::Ref<GameManager> game;

    static inline platform::StaticReset reset_{[] { Instance = nullptr; }};
};

}  // namespace game
