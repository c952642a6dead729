// A pipe track at its largest segment counts: the mesh stays whole and physics still answers a
// ray against it, which past Bullet's index limit it could not.

#include "platform/physics/Physics.h"
#include "platform/physics/PipeTrack.h"
#include "platform/physics/TrackMesh.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using namespace platform;

namespace {

TEST(PipeTrack, CountsPastTheCapsBuildTheLargestTrackWithValidIndices) {
    // The largest int once overflowed the row arithmetic.
    const TrackMeshData mesh = BuildPipeTrack({5, 20, 180, INT_MAX, INT_MAX});
    const size_t triangles = size_t{2} * kMaxArcSegments * kMaxLengthSegments;
    ASSERT_EQ(mesh.indices.size(), triangles * 3);
    EXPECT_LT(triangles, size_t{1} << 21);
    EXPECT_EQ(mesh.vertices.size(), size_t{kMaxArcSegments + 1} * (kMaxLengthSegments + 1));
    EXPECT_EQ(*std::max_element(mesh.indices.begin(), mesh.indices.end()),
              mesh.vertices.size() - 1);
}

TEST(PipeTrack, PhysicsFindsTheFloorOfTheLargestTrack) {
    testing_support::TestWorld w;
    auto& track = w.Add<PipeTrack>("Track");
    track.arcSegments = kMaxArcSegments;
    track.lengthSegments = kMaxLengthSegments;
    track.Rebuild();
    w.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 3, 19.5f}, {0, -1, 0}, 10, kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 0, 0.01f);
}

}  // namespace
