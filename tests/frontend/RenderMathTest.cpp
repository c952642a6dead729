// The built-in meshes' sizes and the camera maths the window draws with.

#include "platform/frontend/sdl_gl/GlMath.h"
#include "platform/frontend/sdl_gl/Primitives.h"
#include "platform/frontend/sdl_gl/ShadowMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using platform::BuildPrimitive;
using platform::Mat4;
using platform::MeshData;
using platform::Quat;
using platform::Vec3;

namespace {

// A position before the perspective divide. Tests divide by w themselves, and the sign of w tells
// whether a point is in front of the camera.
struct Clip {
    float x, y, z, w;
};

// Extends the point with w = 1 so that translation takes effect, then multiplies matrix by column
// vector. Going through At(row, k) keeps this independent of how the matrix is stored.
Clip Apply(const Mat4& m, Vec3 p) {
    const float in[4] = {p.x, p.y, p.z, 1};
    float out[4] = {};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) out[row] += m.At(row, k) * in[k];
    }
    return {out[0], out[1], out[2], out[3]};
}

}  // namespace

TEST(Primitives, HaveTheSizesContentIsLaidOutFor) {
    struct Case {
        const char* name;
        Vec3 size;
    };
    const Case cases[] = {
        {"Cube", {1, 1, 1}},    {"Sphere", {1, 1, 1}},  {"Cylinder", {1, 2, 1}},
        {"Capsule", {1, 2, 1}}, {"Plane", {10, 0, 10}}, {"Torus", {1, 0.2f, 1}},
        {"Pipe", {1, 2, 1}},
    };
    for (const Case& c : cases) {
        MeshData mesh;
        ASSERT_TRUE(BuildPrimitive(c.name, mesh)) << c.name;
        ASSERT_FALSE(mesh.indices.empty()) << c.name;
        // The bounds start inside out, so the first vertex sets both ends.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        // Each vertex is six floats: position, then normal.
        const size_t vertexCount = mesh.vertices.size() / 6;
        for (size_t v = 0; v < vertexCount; ++v) {
            const float* p = &mesh.vertices[v * 6];
            lo = {std::min(lo.x, p[0]), std::min(lo.y, p[1]), std::min(lo.z, p[2])};
            hi = {std::max(hi.x, p[0]), std::max(hi.y, p[1]), std::max(hi.z, p[2])};
            const Vec3 normal{p[3], p[4], p[5]};
            EXPECT_NEAR(normal.Magnitude(), 1.0f, 1e-4f) << c.name << " vertex " << v;
        }
        const Vec3 size = hi - lo;
        EXPECT_NEAR(size.x, c.size.x, 1e-3f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 1e-3f) << c.name;
        EXPECT_NEAR(size.z, c.size.z, 1e-3f) << c.name;
        // The sum of the corners is twice the centre, so it is zero for a centred mesh.
        EXPECT_NEAR((hi + lo).Magnitude(), 0.0f, 1e-3f) << c.name << " is not centred";
        // An index equal to the vertex count would already read past the vertex data.
        EXPECT_LT(*std::max_element(mesh.indices.begin(), mesh.indices.end()), vertexCount)
            << c.name;
    }
    MeshData none;
    EXPECT_FALSE(BuildPrimitive("Teapot", none));
}

TEST(CameraMaths, ForwardIsIntoTheScreenAndRightIsRight) {
    // A camera like the main scene's: up and behind, pitched down, turned a little.
    const Vec3 eye{1, 6, -10};
    const Quat turn = Quat::Euler(20, 15, 0);
    // The view matrix stands on the right because it acts on the point first.
    const Mat4 viewProjection =
        Mat4::Perspective(60, 540.0f / 960.0f, 0.3f, 1000) * Mat4::View(eye, turn);
    const Vec3 forward = turn * Vec3::Forward(), right = turn * Vec3::Right(),
               up = turn * Vec3::Up();

    const Clip ahead = Apply(viewProjection, eye + forward * 10);
    // The divisions below keep the signs of x and y only while w is positive.
    ASSERT_GT(ahead.w, 0);
    EXPECT_NEAR(ahead.x / ahead.w, 0, 1e-4f);
    EXPECT_NEAR(ahead.y / ahead.w, 0, 1e-4f);
    // A step to the side or up leaves the depth unchanged, so w stays positive and the sign alone
    // gives the side of the screen.
    EXPECT_GT(Apply(viewProjection, eye + forward * 10 + right).x, 0);
    EXPECT_GT(Apply(viewProjection, eye + forward * 10 + up).y, 0);
    EXPECT_LT(Apply(viewProjection, eye - forward * 10).w, 0) << "behind the camera is not clipped";

    // Near and far land on the ends of the depth range; the top of the view is 30 degrees up.
    const Clip nearPoint = Apply(viewProjection, eye + forward * 0.3f);
    const Clip farPoint = Apply(viewProjection, eye + forward * 1000);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1, 1e-3f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1, 1e-3f);
    const float tan30 = std::tan(30.0f * platform::Mathf::kDeg2Rad);
    // The 60 degree field of view is vertical. At 10 units ahead its half angle reaches 10 *
    // tan(30°), about 5.77 units up, which must land on y = 1.
    const Clip top = Apply(viewProjection, eye + forward * 10 + up * (10 * tan30));
    EXPECT_NEAR(top.y / top.w, 1, 1e-3f);
}

TEST(CameraMaths, ModelMatrixPlacesRotatesAndScales) {
    const Quat rotation = Quat::Euler(0, 90, 0);
    const Mat4 model = Mat4::FromTrs({1, 2, 3}, rotation, {2, 3, 4});
    const Vec3 corner{0.5f, 0.5f, 0.5f};
    // Scale comes first, then rotation, then translation: the corner 0.5, 0.5, 0.5 scales to 1,
    // 1.5, 2 before it is turned. The unequal scales with a quarter turn would expose a swapped
    // order.
    const Vec3 expected = Vec3{1, 2, 3} + rotation * Vec3{1, 1.5f, 2};
    const Clip got = Apply(model, corner);
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
    EXPECT_EQ(got.w, 1);
}

// The sun's box holds what the camera sees up to the shadows' reach, and whatever stands between
// that stretch and the sun; nearer to the sun than a caster may be, or beyond the reach, it may
// not. A box that missed the seen stretch would draw the level without its shadows.
TEST(ShadowMaths, TheSunsBoxHoldsTheSeenStretchAndItsCasters) {
    using platform::ShadowMap;
    const Vec3 camera{0, 6, -10};
    const Quat look = Quat::Euler(20, 0, 0);
    const Vec3 sun = (Quat::Euler(50, -30, 0) * Vec3::Forward()).Normalized();
    const Mat4 light = ShadowMap::Fit(camera, look, 60, 540.0f / 960.0f, 0.3f, sun);
    const auto inside = [&](Vec3 p) {
        const Clip c = Apply(light, p);
        return std::abs(c.x) <= 1 && std::abs(c.y) <= 1 && std::abs(c.z) <= 1 && c.w == 1;
    };
    const Vec3 ahead = look * Vec3::Forward();
    for (float d : {1.0f, 10.0f, 30.0f, ShadowMap::kReach - 1}) {
        SCOPED_TRACE(d);
        const Vec3 seen = camera + ahead * d;
        EXPECT_TRUE(inside(seen));
        // A tower 20 up toward the sun from what is seen still casts onto it.
        EXPECT_TRUE(inside(seen - sun * 20));
    }
    EXPECT_FALSE(inside(camera + ahead * (3 * ShadowMap::kReach)));
    EXPECT_FALSE(inside(camera + ahead * 20 - sun * (3 * ShadowMap::kCasterDepth)));
    // Moved a little, the camera's box moves in whole texels: a fixed point keeps its place in
    // the picture to within the texel grid, so shadow edges do not crawl.
    const Mat4 moved =
        ShadowMap::Fit(camera + Vec3{0.013f, 0, 0.021f}, look, 60, 540.0f / 960.0f, 0.3f, sun);
    const Vec3 point = camera + ahead * 15;
    const float texels = ShadowMap::kSize / 2.0f;
    const float a = Apply(light, point).x * texels, b = Apply(moved, point).x * texels;
    EXPECT_NEAR(a - b, std::round(a - b), 1e-2f);
}
