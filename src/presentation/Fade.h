#pragma once
// Makes a UI image and its labels transparent when shown, and fades them in or out over
// time. Only the opacity changes: the colours are always white.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <vector>

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

class Fade final : public platform::Component {
  public:
    std::vector<platform::Ref<platform::Text>> textToFade;
    // Opacity change per second.
    float speed = 2;

    void onCreate() override;
    void onActivate() override;

    // Fades in (or out, hiding the object at the end); start it with StartRoutine.
    platform::Routine FadeCoro(bool fadeIn);
    void DisableCoro();

  private:
    void Apply(float opacity);

    platform::Ref<platform::Image> imgFade;
};

}  // namespace game
