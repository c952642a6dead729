#pragma once
// Static triangle-mesh collider (track pieces, pipes). A mesh is a surface, not a volume.
// On an object with a Rigidbody it moves with the body but never simulates as a dynamic
// shape: meshes are for static and kinematic geometry only.

#include "platform/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace platform {

class MeshCollider final : public Collider {
  public:
    MeshCollider() : Collider(ColliderShape::Mesh) {}

    // Triangles as index triples into vertices (local space). Bad indices drop the mesh
    // with a warning.
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

  private:
    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace platform
