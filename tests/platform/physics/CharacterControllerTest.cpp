#include "platform/math/Quat.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using physics_test::Box;

namespace {

class HitLog final : public Component {
  public:
    void onControllerHit(ControllerHit& hit) override { hits.push_back(hit); }
    std::vector<ControllerHit> hits;
};

// A capsule (radius 0.5, height 2) with its feet at the transform, on a floor whose top is y = 0.
class ControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Box(w_, "floor", {0, -0.5f, 0}, {40, 1, 40});
        GameObject& o = w_.Create("player");
        o.transform().SetPosition({0, 0.05f, 0});
        cc_ = &o.AddComponent<CharacterController>();
        cc_->SetCenter({0, 1, 0});
        log_ = &o.AddComponent<HitLog>();
        cc_->Move({0, -0.1f, 0});
    }
    // Walks along direction for frames moves of `speed` each, with a little gravity.
    void Walk(Vec3 direction, int frames, float speed = 0.05f) {
        for (int i = 0; i < frames; ++i)
            cc_->Move(direction.Normalized() * speed + Vec3{0, -0.02f, 0});
    }
    Vec3 feet() const { return cc_->transform().position(); }

    testing_support::TestWorld w_;
    CharacterController* cc_ = nullptr;
    HitLog* log_ = nullptr;
};

TEST_F(ControllerTest, LandsAndReportsTheFloor) {
    EXPECT_TRUE(cc_->isGrounded());
    EXPECT_NEAR(feet().y, 0.01f, 0.005f);  // one skin width above the floor
    ASSERT_FALSE(log_->hits.empty());
    EXPECT_EQ(log_->hits.back().gameObject->name(), "floor");
    EXPECT_NEAR(log_->hits.back().normal.y, 1, 1e-3f);
    EXPECT_NEAR(log_->hits.back().moveDirection.y, -1, 1e-5f);
    // Stepping off into empty air ends grounded.
    cc_->transform().SetPosition({0, 5, 0});
    cc_->Move({0, -0.1f, 0});
    EXPECT_FALSE(cc_->isGrounded());
}

TEST_F(ControllerTest, SlidesAlongAWall) {
    Box(w_, "wall", {2, 1, 0}, {1, 4, 40});  // face at x = 1.5
    log_->hits.clear();
    Walk({1, 0, 1}, 60);
    EXPECT_LE(feet().x, 1.0f);
    EXPECT_GT(feet().x, 0.95f);
    EXPECT_GT(feet().z, 1.8f);  // kept moving along the wall
    bool sawWall = false;
    for (const ControllerHit& h : log_->hits)
        sawWall |= h.gameObject->name() == "wall" && h.normal.x < -0.99f;
    EXPECT_TRUE(sawWall);
    EXPECT_TRUE(cc_->isGrounded());
}

// Each case builds a world of its own, so this is no fixture test (one world at a time).
TEST(ControllerSteps, ClimbsLowStepsAndRampsButNotHighStepsOrSteepSlopes) {
    struct Case {
        std::string name;
        float stepHeight;   // a block ahead, or
        float rampDegrees;  // a ramp ahead
        bool climbs;
    };
    const std::vector<Case> cases = {
        {"low step", 0.25f, 0, true},
        {"high step", 0.5f, 0, false},
        {"gentle ramp", 0, 30, true},
        {"steep ramp", 0, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld w;
        Box(w, "floor", {0, -0.5f, 0}, {40, 1, 40});
        if (c.stepHeight > 0) {
            Box(w, "block", {0, c.stepHeight / 2, 6}, {4, c.stepHeight, 8});  // starts at z = 2
        } else {
            // A long thin slab tilted up towards +z, its lower edge buried near z = 2.
            GameObject& ramp = Box(w, "ramp", {0, 0, 0}, {4, 0.2f, 20});
            const float a = c.rampDegrees * Mathf::kDeg2Rad;
            ramp.transform().SetRotation(Quat::Euler(-c.rampDegrees, 0, 0));
            ramp.transform().SetPosition({0, 10 * std::sin(a) - 0.1f, 2 + 10 * std::cos(a)});
        }
        GameObject& o = w.Create("player");
        o.transform().SetPosition({0, 0.05f, 0});
        auto& cc = o.AddComponent<CharacterController>();
        cc.SetCenter({0, 1, 0});
        cc.Move({0, -0.1f, 0});
        for (int i = 0; i < 120; ++i) cc.Move({0, -0.02f, 0.05f});
        const Vec3 p = o.transform().position();
        if (c.climbs) {
            EXPECT_GT(p.z, 4.0f);
            EXPECT_GT(p.y, 0.2f);
            EXPECT_TRUE(cc.isGrounded());
        } else {
            EXPECT_LT(p.z, 2.0f);
            EXPECT_LT(p.y, 0.15f);
        }
    }
}

TEST_F(ControllerTest, WalksThroughTriggersAndTheyNoticeIt) {
    GameObject& zone = Box(w_, "zone", {0, 1, 2}, {2, 2, 1}, true);
    auto& rec = zone.AddComponent<physics_test::ContactRecorder>();
    for (int i = 0; i < 80; ++i) {
        cc_->Move({0, -0.02f, 0.05f});
        w_.Step();
    }
    EXPECT_GT(feet().z, 3.5f);
    EXPECT_EQ(rec.counts.overlapBegin, 1);
    EXPECT_EQ(rec.counts.overlapEnd, 1);
}

TEST_F(ControllerTest, RidesAMovingPlatformAndStaysWhenItStepsOff) {
    GameObject& platform = Box(w_, "platform", {0, 0.25f, 6}, {3, 0.5f, 3});
    cc_->transform().SetPosition({0, 0.6f, 6});
    cc_->Move({0, -0.1f, 0});
    ASSERT_TRUE(cc_->isGrounded());
    const Vec3 start = feet();
    for (int i = 1; i <= 10; ++i) {
        platform.transform().SetPosition({0.1f * static_cast<float>(i), 0.25f, 6});
        cc_->Move({0, -0.02f, 0});
    }
    EXPECT_NEAR(feet().x - start.x, 1.0f, 1e-3f) << "carried as far as the platform went";
    EXPECT_NEAR(feet().y, start.y, 1e-3f);

    // Off the platform, on the floor, its moves no longer carry the controller.
    cc_->transform().SetPosition({0, 0.05f, -4});
    cc_->Move({0, -0.1f, 0});
    const Vec3 onFloor = feet();
    platform.transform().SetPosition({3, 0.25f, 6});
    cc_->Move({0, -0.02f, 0});
    EXPECT_NEAR(feet().x, onFloor.x, 1e-4f);
}

}  // namespace
