#include "platform/ui/Image.h"

#include "platform/math/Mathf.h"

namespace platform {

void Image::SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }

}  // namespace platform
