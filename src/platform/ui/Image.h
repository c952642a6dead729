#pragma once
// A UI picture: a sprite tinted by a colour, optionally filled only in part (progress bars).

#include "platform/content/AssetTypes.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Image final : public Graphic {
  public:
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    // Without a sprite the image is a plain rectangle of its colour.
    AssetRef<Sprite> sprite;
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Fraction shown when filled, 0 .. 1.
    float fillAmount = 1;
    void SetFillAmount(float amount);
};

}  // namespace platform
