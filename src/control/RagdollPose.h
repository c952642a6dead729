#pragma once
// The pose copy shared by the two ragdoll swaps: world rotations of a hierarchy's transforms
// in hierarchy order (the root, then depth-first, children in sibling order, inactive ones
// included so a hidden source pairs up like a shown one), and their transfer onto a copy.

#include "platform/math/Quat.h"

#include <cstddef>
#include <vector>

namespace platform {
class Transform;
}

namespace game {

std::vector<platform::Quat> CaptureRotations(const platform::Transform& root);
// Pairs transforms by their place in the walk; a copy with more transforms than the list
// keeps the rest as they are.
void ApplyRotations(platform::Transform& root, const std::vector<platform::Quat>& rotations);
size_t HierarchySize(const platform::Transform& root);

}  // namespace game
