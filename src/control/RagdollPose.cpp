/*
 * Capture and Apply walk a hierarchy in the same order, so a plain list of rotations is enough to
 * carry a pose across.
 */
#include "control/RagdollPose.h"

#include "platform/core/Transform.h"

namespace game {

using namespace platform;

namespace {

void Capture(const Transform& t, std::vector<Quat>& out) {
    out.push_back(t.rotation());
    for (const Transform* child : t.children()) Capture(*child, out);
}

// next is shared by the whole recursion, so each transform takes the following entry. Parents go
// first because turning a parent also turns its children, which then get their own world rotation.
void Apply(Transform& t, const std::vector<Quat>& rotations, size_t& next) {
    if (next >= rotations.size()) return;
    t.SetRotation(rotations[next++]);
    for (Transform* child : t.children()) Apply(*child, rotations, next);
}

}  // namespace

std::vector<Quat> CaptureRotations(const Transform& root) {
    std::vector<Quat> rotations;
    Capture(root, rotations);
    return rotations;
}

void ApplyRotations(Transform& root, const std::vector<Quat>& rotations) {
    size_t next = 0;
    Apply(root, rotations, next);
}

size_t HierarchySize(const Transform& root) {
    size_t n = 1;
    for (const Transform* child : root.children()) n += HierarchySize(*child);
    return n;
}

}  // namespace game
