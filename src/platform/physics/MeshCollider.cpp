/*
 * Checks a triangle list before storing it for the collider. Input that fails a check is replaced
 * by an empty mesh, so the previous mesh does not survive a bad call, and ShapeChanged() runs in
 * either case.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

#include <string>

namespace platform {

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    const auto path = [this] { return gameObject().Path(); };
    if (indices.size() % 3 != 0) {
        Log::Misuse("MeshCollider", "index count " + std::to_string(indices.size()) + " of " +
                                        path() + " is not a multiple of 3; mesh dropped");
        vertices.clear();
        indices.clear();
    }
    // Valid indices are 0 to vertices.size() - 1: with 4 vertices, an index of 4 drops the mesh. A
    // list already cleared above skips this loop, so one call warns at most once.
    for (uint32_t i : indices) {
        if (i >= vertices.size()) {
            Log::Misuse("MeshCollider", "index " + std::to_string(i) + " of " + path() +
                                            " is past the " + std::to_string(vertices.size()) +
                                            " vertices; mesh dropped");
            vertices.clear();
            indices.clear();
            // Needed because clear() has just emptied the vector being walked.
            break;
        }
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

// The triangles come from code or from a builder on the same object (PipeTrack).
SKIPPERHOP_COMPONENT(MeshCollider, "MeshCollider", Collider) {
    t.Inherit<Collider>();
}

}  // namespace platform
