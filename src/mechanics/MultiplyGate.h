#pragma once
// A gate the character flies through: it adds to, takes from, multiplies or divides the
// stack once, one unit at a time, and shows its operation on its label. Whenever any gate
// fires every gate is locked for a second, so of two gates side by side only one is taken.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/services/Statics.h"

#include <cstdint>

namespace platform {
class Collider;
class GameObject;
class WorldText;
}  // namespace platform

namespace game {

using MultiplyEvent = platform::Event;

class MultiplyGate : public platform::Component {
  public:
    enum class Signum : int32_t { Plus = 0, Minus = 1, Multiply = 2, Divide = 3 };

    static inline MultiplyEvent OnMultiply{"MultiplyGate.OnMultiply"};

    // Set by designers (both optional).
    platform::Ref<platform::GameObject> plusSprite;
    platform::Ref<platform::GameObject> minusSprite;
    bool noSignum = false;
    platform::Ref<platform::WorldText> text;
    // The largest operand a designer may give a gate or hoop.
    static constexpr int32_t kMaxAmount = 100;
    int32_t amount = 0;
    Signum signum = Signum::Plus;
    platform::LayerMask playerLayer;

    void onCreate() override;
    void onEditorValidate() override;
    void onActivate() override;
    void onDeactivate() override;
    void onOverlapBegin(platform::Collider& other) override;

    void SetText();
    void OnMultiplyEnter();
    virtual void Trigger();
    void Sum();

  private:
    platform::Ref<platform::Collider> coll;
    // When any gate last fired, on the scaled game clock.
    float multiplyTime = 0;

    static inline platform::StaticReset reset_{[] { OnMultiply.Clear(); }};
};

}  // namespace game
