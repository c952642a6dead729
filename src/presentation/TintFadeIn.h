#pragma once
// Eases a page's background tint in each time the page is shown: the image starts clear and
// reaches the colour it was given over `seconds` of real time (the slow motion at a level's end
// does not hold it back), so an end page settles over the scene instead of snapping on.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Rgba.h"

namespace platform {
class Image;
}  // namespace platform

namespace game {

class TintFadeIn final : public platform::Component {
  public:
    platform::Ref<platform::Image> tint;
    float seconds = 0.4f;

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;

  private:
    platform::Routine Ease();
    void Show(float share);

    platform::Rgba colour_{};
};

}  // namespace game
