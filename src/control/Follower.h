#pragma once
// Marks an object that follows a path on its own rigid body; it has no behaviour, so an object
// without a rigid body is only marked.

#include "platform/core/Component.h"

namespace game {

class Follower final : public platform::Component {};

}  // namespace game
