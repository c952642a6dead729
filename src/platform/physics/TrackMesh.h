#pragma once
// Builds the triangle surface of a pipe or half-pipe track for a MeshCollider (and for the
// renderer, which can use the same arrays).

#include "platform/math/Vec3.h"

#include <cstdint>
#include <vector>

namespace platform {

struct TrackMeshData {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
};

// Caps on the segment counts: at both, the track has 2 * 256 * 1024 = 524288 triangles, a
// quarter of the 2^21 Bullet's quantized tree can index, and about 25 MB of mesh.
inline constexpr int kMaxArcSegments = 256;
inline constexpr int kMaxLengthSegments = 1024;

struct PipeTrackShape {
    float radius = 5;
    float length = 20;       // along +z, starting at z = 0
    float arcDegrees = 180;  // 360 = a full pipe; the arc is centred on the bottom (-y)
    int arcSegments = 16;
    int lengthSegments = 1;
};

// The inner surface of a pipe whose axis runs along +z at height `radius` above y = 0, so
// the lowest line of the track lies on y = 0. Triangles face the axis. Segment counts are held
// to 1 .. their caps.
TrackMeshData BuildPipeTrack(const PipeTrackShape& shape);

}  // namespace platform
