#pragma once
// A designer's list of points along a path (the cubes of a curve, the finish as the last);
// nothing moves by it.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace game {

class Waypoints final : public platform::Component {
  public:
    std::vector<platform::Ref<platform::Transform>> waypoints;
};

}  // namespace game
