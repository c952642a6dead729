#include "platform/core/Transform.h"
#include "presentation/Bobber.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

TEST(Bobber, RisesAndSinksByItsHeightOncePerPeriodAndGoesHomeWhenHidden) {
    testing_support::TestWorld tw;
    GameObject& parent = tw.Create("Shelf");
    parent.transform().SetPosition({0, 10, 0});
    GameObject& prop = tw.Create("Lantern", &parent.transform());
    prop.transform().SetLocalPosition({2, 1, 3});
    auto& bob = prop.AddComponent<game::Bobber>();
    bob.height = 0.5f;
    bob.period = 1;

    // One period at 60 frames a second: up to the height, down to minus it, back home.
    float low = 1, high = 1;
    for (int i = 0; i < 60; ++i) {
        tw.Step();
        const Vec3 at = prop.transform().localPosition();
        EXPECT_EQ(at.x, 2);
        EXPECT_EQ(at.z, 3);
        low = std::min(low, at.y);
        high = std::max(high, at.y);
    }
    EXPECT_NEAR(high, 1.5f, 0.01f);
    EXPECT_NEAR(low, 0.5f, 0.01f);
    EXPECT_NEAR(prop.transform().localPosition().y, 1, 0.01f) << "a whole period ends at home";
    EXPECT_NEAR(prop.transform().position().y, 11, 0.01f) << "it bobs in its parent's space";

    // A quarter period in it is at the top; hidden there, it is put back where it stood.
    tw.Step(15);
    EXPECT_NEAR(prop.transform().localPosition().y, 1.5f, 0.01f);
    prop.SetActive(false);
    EXPECT_EQ(prop.transform().localPosition(), (Vec3{2, 1, 3}));
    prop.SetActive(true);
    tw.Step();
    EXPECT_NEAR(prop.transform().localPosition().y, 1, 0.06f) << "the bob starts again from home";

    // Hours of play later it still bobs by its height, not drifting away.
    tw.Step(60 * 60 * 2);
    EXPECT_NEAR(prop.transform().localPosition().y, 1, 0.51f);
}

}  // namespace
