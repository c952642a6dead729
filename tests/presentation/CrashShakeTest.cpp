#include "mechanics/ObstacleHandler.h"
#include "platform/core/Transform.h"
#include "presentation/CrashShake.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

// Notes where the camera is as the frame is drawn: its late hook runs after the shake's.
class DrawnAt final : public Component {
  public:
    std::vector<Vec3> places;
    void onLateFrame() override { places.push_back(transform().position()); }
};

TEST(CrashShake, ACrashShakesTheDrawnCameraBrieflyAndLeavesItWhereItWas) {
    testing_support::TestWorld tw;
    GameObject& camera = tw.Create("Camera");
    camera.transform().SetPosition({1, 6, -10});
    auto& shake = camera.AddComponent<game::CrashShake>();
    auto& drawn = camera.AddComponent<DrawnAt>();
    tw.Step(5);
    game::ObstacleHandler::OnHitObstacle.Raise();
    tw.Step(60);

    const Vec3 home{1, 6, -10};
    EXPECT_EQ(camera.transform().position(), home) << "no drift once the frame is drawn";
    int shaken = 0;
    for (size_t i = 0; i < drawn.places.size(); ++i) {
        const float off = Vec3::Distance(drawn.places[i], home);
        EXPECT_LE(off, shake.amplitude * 1.5f) << i;
        if (off > 0.01f) ++shaken;
    }
    // About duration at 60 frames a second, none before the crash and none long after.
    EXPECT_GE(shaken, 10);
    EXPECT_LE(shaken, 20);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(drawn.places[i], home);
    EXPECT_EQ(drawn.places.back(), home);
}

}  // namespace
