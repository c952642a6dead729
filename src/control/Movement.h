#pragma once
// Marks a moving scenery object; it has no fields and no behaviour.

#include "platform/core/Component.h"

namespace game {

class Movement final : public platform::Component {};

}  // namespace game
