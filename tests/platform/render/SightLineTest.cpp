// What hides the character from the camera, and how see-through panels clear up close.

#include "platform/render/SightLine.h"

#include <gtest/gtest.h>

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
