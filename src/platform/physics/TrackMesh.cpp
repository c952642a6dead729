/*
 * Builds a pipe's inner surface as a grid of vertices, rows along z and columns around the arc,
 * then joins neighbouring ones with two triangles per cell. Sizes are clamped first, so the loops
 * and divisions can rely on them.
 */
#include "platform/physics/TrackMesh.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace platform {

TrackMeshData BuildPipeTrack(const PipeTrackShape& shape) {
    TrackMeshData mesh;
    // At least one segment each way keeps the divisions below from dividing by zero.
    const int arcSegments = std::clamp(shape.arcSegments, 1, kMaxArcSegments);
    const int lengthSegments = std::clamp(shape.lengthSegments, 1, kMaxLengthSegments);
    const float arc = Mathf::Clamp(shape.arcDegrees, 0.0f, 360.0f) * Mathf::kDeg2Rad;
    const float radius = std::max(0.0f, shape.radius);
    const float length = std::max(0.0f, shape.length);
    const int columns = arcSegments + 1;
    mesh.vertices.reserve(static_cast<size_t>(lengthSegments + 1) * static_cast<size_t>(columns));
    mesh.indices.reserve(static_cast<size_t>(lengthSegments) * static_cast<size_t>(arcSegments) *
                         6);
    for (int l = 0; l <= lengthSegments; ++l) {
        const float z = length * static_cast<float>(l) / static_cast<float>(lengthSegments);
        for (int a = 0; a < columns; ++a) {
            // Angle 0 is the bottom of the pipe; the arc spreads evenly to both sides.
            const float angle =
                -arc / 2 + arc * static_cast<float>(a) / static_cast<float>(arcSegments);
            // Adding radius lifts the lowest line to y = 0. With radius 5 and 180 degrees, the
            // columns run from (-5, 5) through (0, 0) to (5, 5). At 360 degrees the first and last
            // columns meet at the top as separate vertices.
            mesh.vertices.push_back(
                {radius * Mathf::Sin(angle), radius - radius * Mathf::Cos(angle), z});
        }
    }
    for (int l = 0; l < lengthSegments; ++l) {
        for (int a = 0; a < arcSegments; ++a) {
            // Vertices lie row by row: with 16 arc segments a row has 17, so the first cell gives
            // triangles 0, 17, 1 and 1, 17, 18.
            const auto v = [columns](int row, int column) {
                return static_cast<uint32_t>(row) * static_cast<uint32_t>(columns) +
                       static_cast<uint32_t>(column);
            };
            // Wound so the face normal points at the axis (up at the bottom of the pipe).
            mesh.indices.insert(mesh.indices.end(), {v(l, a), v(l + 1, a), v(l, a + 1)});
            mesh.indices.insert(mesh.indices.end(), {v(l, a + 1), v(l + 1, a), v(l + 1, a + 1)});
        }
    }
    return mesh;
}

}  // namespace platform
