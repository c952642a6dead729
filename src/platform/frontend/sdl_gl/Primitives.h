#pragma once
// The built-in meshes, generated once: positions and normals of a unit-sized cube, sphere,
// cylinder, capsule, plane, torus and pipe, centred on the origin.

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

struct MeshData {
    std::vector<float> vertices;  // x y z nx ny nz per vertex
    std::vector<uint32_t> indices;
};

// Cube 1x1x1; sphere of diameter 1; cylinder, capsule and pipe 2 high along y, 1 across;
// plane 10x10 facing +y; torus 1 across lying flat. False for a name it does not know.
bool BuildPrimitive(std::string_view name, MeshData& out);

}  // namespace platform
