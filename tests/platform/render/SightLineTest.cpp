// What hides the character from the camera, and how see-through panels clear up close.

#include "platform/render/SightLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using platform::BlocksSight;
using platform::NearFade;
using platform::Quat;
using platform::Vec3;
using platform::WorldBox;

namespace {
// The game's view: the camera 6 up and 10 behind a character at the origin.
constexpr Vec3 kCamera{0, 6, -10};
constexpr Vec3 kCharacter{0, 0.5f, 0};
}  // namespace

TEST(SightLine, ABoxHidesTheCharacterOnlyWhenItStandsOnTheLineOrHoldsTheCamera) {
    struct Case {
        const char* what;
        WorldBox box;
        bool blocks;
    };
    const Case cases[] = {
        {"a wall halfway", {{0, 3, -5}, Quat::Identity(), {2, 2, 0.25f}}, true},
        {"a wall off to the side", {{6, 3, -5}, Quat::Identity(), {2, 2, 0.25f}}, false},
        {"the camera inside a box", {{0, 6, -10}, Quat::Identity(), {1, 1, 1}}, true},
        {"the floor under the character", {{0, -0.5f, 0}, Quat::Identity(), {5, 0.5f, 50}}, false},
        {"a post the character brushes",
         {{0, 0.5f, 0.4f}, Quat::Identity(), {0.5f, 1, 0.3f}},
         false},
        {"a thin wall turned across the line",
         {{0, 3, -5}, Quat::Euler(0, 90, 0), {0.25f, 2, 2}},
         true},
        {"a thin wall turned along beside it",
         {{3, 3, -5}, Quat::Euler(0, 90, 0), {2, 2, 0.25f}},
         false},
        {"behind the camera", {{0, 7, -14}, Quat::Identity(), {3, 3, 1}}, false},
        {"behind the character", {{0, 0.5f, 6}, Quat::Identity(), {3, 3, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BlocksSight(c.box, kCamera, kCharacter), c.blocks);
    }
}

namespace {

// A mesh made of boxes, as the model script makes its models.
struct Shape {
    std::vector<Vec3> positions;
    std::vector<uint32_t> indices;

    Shape& Box(Vec3 min, Vec3 max) {
        const auto first = static_cast<uint32_t>(positions.size());
        for (int corner = 0; corner < 8; ++corner)
            positions.push_back({corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y,
                                 corner & 4 ? max.z : min.z});
        // Two triangles on each face: the corners with one coordinate fixed at min or max.
        static constexpr uint32_t kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                                  {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
        for (const auto& f : kFaces)
            for (const uint32_t corner : {f[0], f[1], f[2], f[0], f[2], f[3]})
                indices.push_back(first + corner);
        return *this;
    }
};

}  // namespace

// Only what the sight line really passes through hides the character: not a machine the character
// presses against, whose wide top reaches out over the line far above it, nor a gate's frame seen
// through its opening, though the line runs through the box around each.
TEST(SightLine, OnlyAMeshsSurfaceOnTheLineHidesTheCharacter) {
    // The machine: a wall 8 wide and 16 high, a top 8 across over it (as in the model script).
    Shape machine;
    machine.Box({-3.6f, 0, -0.5f}, {3.6f, 16, 0.5f}).Box({-4, 16, -4}, {4, 20, 4});
    Shape frame;  // two posts and a lintel round an opening 7 wide and 6 high
    frame.Box({-4, 0, -0.2f}, {-3.5f, 6, 0.2f})
        .Box({3.5f, 0, -0.2f}, {4, 6, 0.2f})
        .Box({-4, 6, -0.2f}, {4, 6.5f, 0.2f});
    Shape cube;
    cube.Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    struct Case {
        const char* what;
        const Shape* shape;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        bool crosses;
    };
    const Quat level = Quat::Identity();
    const Vec3 one{1, 1, 1};
    const Case cases[] = {
        {"a machine the character presses against", &machine, {0, 0, 1.4f}, level, one, false},
        {"a machine between them", &machine, {0, 0, -5}, level, one, true},
        {"a gate's frame, looked through", &frame, {0, 0, -5}, level, one, false},
        {"a gate's frame, raised so its lintel is on the line",
         &frame,
         {0, -3.2f, -5},
         level,
         one,
         true},
        {"a wall turned and stretched across the line",
         &cube,
         {0, 3, -5},
         Quat::Euler(0, 90, 0),
         {0.5f, 6, 8},
         true},
        {"the same wall turned along the line, beside it",
         &cube,
         {3, 3, -5},
         level,
         {0.5f, 6, 8},
         false},
        {"a wall holding the camera", &cube, kCamera, level, {10, 10, 1}, true},
        {"a post the character brushes", &cube, {0, 0.5f, 0.4f}, level, {1, 2, 0.6f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::CrossesSurface(c.shape->positions, c.shape->indices, c.position,
                                           c.rotation, c.scale, kCamera, kCharacter),
                  c.crosses);
    }
    // The box around the pressed machine's top does reach over the line: only the surface tells.
    const Vec3 min{-4, 0, -4}, max{4, 20, 4};
    EXPECT_TRUE(BlocksSight(WorldBox::Of(min, max, {0, 0, 1.4f}, level, one), kCamera, kCharacter));
}

TEST(SightLine, BoxesOfScaledTurnedMeshesAreWhereTheMeshIs) {
    // A unit cube's bounds, made 4 wide and turned a quarter: it now runs along z.
    const WorldBox box = WorldBox::Of({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, 0, 10},
                                      Quat::Euler(0, 90, 0), {4, 1, 1});
    EXPECT_NEAR(platform::DistanceToBox(box, {0, 0, 12}), 0, 1e-4f);
    EXPECT_NEAR(platform::DistanceToBox(box, {0, 0, 13}), 1, 1e-4f);
    EXPECT_NEAR(platform::DistanceToBox(box, {1.5f, 0, 10}), 1, 1e-4f);
}

TEST(SightLine, APanelIsClearUpCloseAndWholeFarAway) {
    EXPECT_EQ(NearFade(0, 1.5f, 9), 0);
    EXPECT_EQ(NearFade(1.5f, 1.5f, 9), 0);
    EXPECT_EQ(NearFade(9, 1.5f, 9), 1);
    EXPECT_EQ(NearFade(40, 1.5f, 9), 1);
    const float mid = NearFade(5.25f, 1.5f, 9);
    EXPECT_NEAR(mid, 0.5f, 1e-5f);
    EXPECT_LT(NearFade(3, 1.5f, 9), mid);
}

TEST(SightLine, APanelsShareOfTheScreenIsAtLeastWhatItCovers) {
    // Looking along +z from the origin, 90 degrees up and down, a square screen: at distance d
    // the view is 2d across each way.
    const platform::ViewCone view{{0, 0, 0}, Quat::Identity(), 90, 1, 0.3f};
    struct Case {
        const char* what;
        WorldBox box;
        float share;
    };
    const Case cases[] = {
        {"a quarter of the width and height ahead",
         {{0, 0, 10}, Quat::Identity(), {2.5f, 2.5f, 0}},
         1.0f / 16},
        {"wider than the view: the whole width",
         {{0, 0, 10}, Quat::Identity(), {40, 2.5f, 0}},
         0.25f},
        {"half of it off the top", {{0, 10, 10}, Quat::Identity(), {10, 10, 0}}, 0.5f},
        {"off to the side", {{30, 0, 10}, Quat::Identity(), {2, 2, 0}}, 0},
        {"reaching behind the near plane", {{0, 0, 0.5f}, Quat::Identity(), {1, 1, 1}}, 1},
        {"behind the camera", {{0, 0, -10}, Quat::Identity(), {1, 1, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(platform::ScreenShare(c.box, view), c.share, 1e-4f);
    }
    // Turned about its own axis, the panel's corners reach further out: never less.
    const WorldBox square{{0, 0, 10}, Quat::Identity(), {2.5f, 2.5f, 0}};
    WorldBox turned = square;
    turned.rotation = Quat::Euler(0, 0, 45);
    EXPECT_GT(platform::ScreenShare(turned, view), platform::ScreenShare(square, view));
}

TEST(SightLine, APanelFillingTheViewClears) {
    EXPECT_EQ(platform::ShareFade(0.1f, 0.3f, 0.5f), 1);
    EXPECT_EQ(platform::ShareFade(0.3f, 0.3f, 0.5f), 1);
    EXPECT_NEAR(platform::ShareFade(0.4f, 0.3f, 0.5f), 0.5f, 1e-5f);
    EXPECT_EQ(platform::ShareFade(0.5f, 0.3f, 0.5f), 0);
    EXPECT_EQ(platform::ShareFade(1, 0.3f, 0.5f), 0);
}

TEST(SightLine, HowNearThePanelsPlaneIsHoldsHoweverFarOffToTheSide) {
    // A gate's panel, 8 wide and 6 high, standing across z at z = 20.
    const WorldBox panel{{0, 3, 20}, Quat::Identity(), {4, 3, 0.05f}};
    struct Case {
        const char* what;
        Vec3 camera;
        float across;
    };
    const Case cases[] = {
        {"straight behind it", {0, 3, 10}, 9.95f},
        {"above it, a step short of its plane", {0, 9, 19}, 0.95f},
        {"off to the side", {30, 3, 17}, 2.95f},
        {"in it", {0, 3, 20.01f}, 0},
        {"past it", {0, 3, 23}, 2.95f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(platform::DistanceAcross(panel, c.camera), c.across, 1e-4f);
    }
    // Turned a quarter, its thin side runs along x.
    const WorldBox turned{{0, 3, 20}, Quat::Euler(0, 90, 0), {4, 3, 0.05f}};
    EXPECT_NEAR(platform::DistanceAcross(turned, {5, 3, 20}), 4.95f, 1e-4f);
}
