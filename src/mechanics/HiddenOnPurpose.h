#pragma once
// Marks a hazard that is meant to be unseen, with the reason: a fall zone below the track is
// seen as the track's edge, not as a thing of its own. verify-levels asks every object that can
// change the stack or end a level for a mesh in its subtree, unless it or a parent carries
// this marker.

#include "platform/core/Component.h"

#include <string>

namespace game {

class HiddenOnPurpose final : public platform::Component {
  public:
    std::string reason;
};

}  // namespace game
