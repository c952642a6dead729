// The walking characters on real physics: the stick walker's speed, steering and turn limit,
// its wall and ground probes and the platforms that carry it; the controller character's jump and
// dash; shoving loose bodies; the stick rigid body; the stair and slope helpers.

#include "control/Character.h"
#include "control/CharacterMovement.h"
#include "control/MovingPlatform.h"
#include "control/RigidbodyCharacter.h"
#include "control/RigidbodyInteraction.h"
#include "control/SlopeMovement.h"
#include "control/StairClimb.h"
#include "mechanics/PlayWorld.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Quat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/Log.h"
#include "platform/ui/Joystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The stick as the input state drives it (a gamepad, a timeline), with no finger on it.
struct PlainStick final : Joystick {};

// The characters themselves sit on layer 8, so a probe masked to either of these layers cannot
// find the body it belongs to.
constexpr int kGround = 12;
constexpr int kWall = 9;
constexpr float kStep = 1.0f / 60;  // the test world steps physics once a frame

// The given point is the centre of the box, so a floor 1 high at y = -0.5 has its top at y = 0.
// The object is returned so that a test can take the block away later, as the falling test does
// with the floor.
GameObject& Block(testing_support::TestWorld& w, const char* name, Vec3 at, Vec3 size,
                  int layer = kGround, Quat rotation = Quat::Identity()) {
    GameObject& o = w.Create(name);
    o.SetLayer(layer);
    o.transform().SetPositionAndRotation(at, rotation);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
}

// Distances are compared with this count and not with the number of frames asked for, so an
// expected value stays right even if a frame runs no physics step or more than one.
int64_t Steps(testing_support::TestWorld& w) {
    return PhysicsWorld::Of(w.world()).stepCount();
}

// A stick walker standing on a floor whose top is y = 0, its centre 1 above it.
class StickWalkerTest : public ::testing::Test {
  protected:
    // The walker's centre rests 1 above the floor while its sphere has a radius of 0.5, so no
    // contact carries it: its height comes from groundOffset alone. One probe object serves both
    // as the ground checker and as the wall checker.
    void SetUp() override {
        floor = &Block(tw(), "Floor", {0, -0.5f, 0}, {60, 1, 60});
        stick = &tw().Add<PlainStick>("Stick");
        GameObject& w = tw().Create("Walker");
        w.SetLayer(8);
        w.transform().SetPosition({0, 1, 0});
        body = &w.AddComponent<Rigidbody>();
        // With gravity on, the body would pick up speed by itself, and the constant fall that a
        // test below expects would not hold.
        body->SetUseGravity(false);
        body->SetFreezeRotation(true);
        w.AddComponent<SphereCollider>().SetRadius(0.5f);
        GameObject& probe = tw().Create("Probe", &w.transform());
        walker = &w.AddComponent<game::CharacterMovement>();
        walker->_body = *body;
        walker->joystick = *stick;
        walker->groundChecker = probe.transform();
        walker->groundLayer = LayerMask::Of(kGround);
        walker->groundOffset = 1;
        // At a step of 1/60 this closes 10/60, a sixth of the height gap, in each step.
        walker->groundLerpSpeed = 10;
        walker->wallChecker = probe.transform();
        walker->wallOffset = 1;
        walker->wallDetectRadius = 0.3f;
        walker->wallLayer = LayerMask::Of(kWall);
        walker->moveSpeed = 4;
        walker->rotationSpeed = 90;
        walker->maxRotationLimit = 45;
    }
    testing_support::TestWorld& tw() { return pw.tw; }
    // The pushed value stays in force until the next one, so a test lets go of the stick by
    // pushing {0, 0}.
    void Push(Vec2 at) { tw().world().input().QueueStick(at); }
    // Frames until at least `steps` physics steps ran; returns the steps that ran.
    int64_t StepAtLeast(int64_t steps) {
        const int64_t start = Steps(tw());
        while (Steps(tw()) - start < steps) tw().Step();
        return Steps(tw()) - start;
    }
    Vec3 at() const { return body->transform().position(); }
    // Placed by hand: the walker rests for a frame, or its next move would start from the
    // body's old pose.
    void Place(Vec3 position, Quat rotation = Quat::Identity()) {
        walker->SetEnabled(false);
        body->transform().SetPositionAndRotation(position, rotation);
        // This frame has to run while the walker is still off: the body takes up the new pose
        // here, and the walker then starts from it.
        tw().Step();
        walker->SetEnabled(true);
    }

    // Holds the game state as well as the scene: a test ends the level through pw.gm, and the
    // walker then stands still. The pointers below lead to objects that live in this world.
    testing_support::PlayWorld pw;
    GameObject* floor = nullptr;
    Joystick* stick = nullptr;
    Rigidbody* body = nullptr;
    game::CharacterMovement* walker = nullptr;
};

// Each row starts from the same place, waits for the stick to take effect and compares the
// distance travelled with speed × steps; 50 steps give 4 × 50 / 60 = 3.33 units. The directions
// have length 1, (0.6, 0, 0.8) included, so the dot product is the distance itself.
TEST_F(StickWalkerTest, WalksAtMoveSpeedWhereTheStickPointsInBothSteeringModes) {
    struct Row {
        const char* name;
        bool rotationCamera;
        Vec2 stick;
        Vec3 direction;   // of travel
        float animation;  // where the smoothed "Speed" settles
    };
    // The diagonal settles at 0.6 + 0.8 = 1.4, so the animation value is not held to 1, although
    // the walking speed is the same as in the other rows.
    const Row rows[] = {
        {"world: right faces +x and plays backwards", false, {1, 0}, {1, 0, 0}, -1},
        {"world: up", false, {0, 1}, {0, 0, 1}, 1},
        {"world: down plays backwards", false, {0, -1}, {0, 0, -1}, -1},
        {"world: diagonal up-right", false, {0.6f, 0.8f}, {0.6f, 0, 0.8f}, 1.4f},
        {"turning: up walks along the facing", true, {0, 1}, {0, 0, 1}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Place({0, 1, 0});
        walker->rotationCamera = row.rotationCamera;
        Push(row.stick);
        tw().Step(3);  // the input of a frame drives the steps of the next
        const Vec3 from = at();
        const int64_t steps = StepAtLeast(50);
        const Vec3 moved = at() - from;
        const float expected = 4 * kStep * static_cast<float>(steps);
        EXPECT_NEAR(Vec3::Dot(moved, row.direction), expected, 0.02f);
        EXPECT_NEAR(moved.y, 0, 1e-3f) << "held at groundOffset over the floor";
        // In the turning mode the stick does not set the facing directly; the next test covers the
        // yaw there.
        if (!row.rotationCamera) {
            EXPECT_GT(Vec3::Dot(body->transform().forward(), row.direction), 0.999f);
        }
        // The animation value is smoothed, so two seconds pass before it is compared with the
        // value it settles at.
        tw().Step(120);
        EXPECT_NEAR(walker->animationSpeedValue(), row.animation, 1e-3f);
        // The released stick needs a frame to be read and another to act, or the next row would
        // start with this row's push.
        Push({0, 0});
        tw().Step(2);
    }
}

// The yaw reads back in 0..360, so the limit of -45 on the left shows as 315.
TEST_F(StickWalkerTest, TurningStaysWithinTheYawLimit) {
    walker->rotationCamera = true;
    struct Row {
        Vec2 stick;
        float yaw;
    };
    for (const Row row : {Row{{1, 0}, 45}, Row{{-1, 0}, 315}}) {
        // This also puts the yaw back to 0, so the left turn starts from straight ahead and not
        // from the 45 degrees the first row ended at.
        Place({0, 1, 0});
        Push(row.stick);
        tw().Step(90);  // 1.5 s at 90 degrees per second would turn 135 degrees
        EXPECT_NEAR(body->transform().localEulerAngles().y, row.yaw, 1e-3f);
        Push({0, 0});
        tw().Step();
    }
}

TEST_F(StickWalkerTest, AWallAheadStopsTheStepButTheAnimationFollowsTheStick) {
    // The walker's own sphere would meet this face only at x = 0.6, so a walker that stays at x =
    // 0 was held by the wall probe and not by a collision.
    Block(tw(), "Wall", {1.6f, 1, 0}, {1, 3, 4}, kWall);  // face at x = 1.1, within reach
    Push({1, 0});
    tw().Step(30);
    EXPECT_NEAR(at().x, 0, 1e-4f);
    EXPECT_LT(walker->animationSpeedValue(), -0.5f);

    // Turned away from the wall it walks; with no level running it stands still again.
    Push({-1, 0});
    tw().Step(10);
    EXPECT_LT(at().x, -0.1f);
    pw.gm->SetGameOver(true);
    const Vec3 stopped = at();
    Push({0, 1});
    tw().Step(30);
    // Compared exactly: once the level is over, not even a small drift is accepted.
    EXPECT_EQ(at(), stopped);
    EXPECT_GT(walker->animationSpeedValue(), 0.5f) << "the animation still follows the stick";
}

TEST_F(StickWalkerTest, EasesToTheGroundHeightAndFallsAtAConstantSpeedWithout) {
    Place({0, 3, 0});
    std::vector<float> heights;
    for (int i = 0; i < 3; ++i) {
        StepAtLeast(1);
        heights.push_back(at().y);
    }
    // Each step closes groundLerpSpeed × the step of the gap to groundOffset above the floor.
    for (size_t i = 1; i < heights.size(); ++i)
        EXPECT_NEAR(heights[i] - 1, (heights[i - 1] - 1) * (1 - 10 * kStep), 1e-4f);

    floor->SetActive(false);
    Place({0, 3, 0});
    const float before = at().y;
    StepAtLeast(1);
    EXPECT_NEAR(before - at().y, 9.81f * kStep, 1e-4f);
    // Height 0 is no floor: over no ground, as past the edge of a pad, it falls on.
    Place({0, 0.1f, 0});
    const int64_t steps = StepAtLeast(3);
    EXPECT_NEAR(at().y, 0.1f - 9.81f * kStep * static_cast<float>(steps), 1e-4f);
}

// A platform sliding under the walker carries it step for step, as far as the platform goes;
// walked off onto still ground, it stays where it stepped off while the platform slides on.
TEST_F(StickWalkerTest, AMovingPlatformCarriesItAndSteppingOffEndsTheRide) {
    GameObject& deck = Block(tw(), "Deck", {0, 0.25f, 0}, {4, 0.5f, 4});
    auto& deckBody = deck.AddComponent<Rigidbody>();
    deckBody.SetKinematic(true);
    auto& slide = deck.AddComponent<game::MovingPlatform>();
    slide.speed = 3;
    Place({0, 1.5f, 0});
    StepAtLeast(1);
    const float direction = slide.currentSpeed() > 0 ? 1.0f : -1.0f;

    const Vec3 deckFrom = deckBody.position(), from = at();
    StepAtLeast(50);  // one second less a little: 2.5 units, no turn yet
    const float rode = deckBody.position().x - deckFrom.x;
    EXPECT_NEAR(rode * direction, 2.5f, 0.1f);
    // It follows one step behind: the slide of the step before this one.
    EXPECT_NEAR(at().x - from.x, rode, 3 * kStep + 1e-3f) << "carried with the platform";
    EXPECT_NEAR(at().z, from.z, 1e-4f);
    EXPECT_NEAR(at().y, 1.5f, 1e-3f) << "standing on the deck";

    // Off the far edge onto the floor (2 units at 4 a second); then it stands still.
    Push({0, 1});
    tw().Step(50);
    Push({0, 0});
    tw().Step(2);
    ASSERT_GT(at().z, 2.6f) << "walked off the deck";
    const Vec3 off = at();
    const float deckAt = deckBody.position().x;
    tw().Step(20);
    EXPECT_NE(deckBody.position().x, deckAt) << "the platform slides on";
    EXPECT_NEAR(at().x, off.x, 1e-4f) << "no longer carried";
    EXPECT_NEAR(at().z, off.z, 1e-4f);
    EXPECT_LT(at().y, 1.3f) << "easing down to the floor";
}

// Angles come in and go out as 0..360 while the limits are signed. 200 stands for -160, which the
// limit brings to -45, returned as 315; 330 stands for -30, which is inside the limit and comes
// back unchanged.
TEST(CharacterMovement, ClampAngleKeepsTheYawInsideTheLimit) {
    struct Row {
        float angle, expected;
    };
    for (const Row r :
         {Row{30, 30}, Row{50, 45}, Row{-10, 350}, Row{-60, 315}, Row{200, 315}, Row{330, 330}}) {
        EXPECT_EQ(game::CharacterMovement::ClampAngle(r.angle, -45, 45), r.expected) << r.angle;
    }
}

// A controller character on a floor whose top is y = 0, its ground checker at its feet.
class ControllerCharacterTest : public ::testing::Test {
  protected:
    // The raised centre puts the object's origin at the character's feet, which is what feet()
    // reads. It starts 0.02 above the floor, and the five frames let it settle, so that the tests
    // begin on the ground.
    void SetUp() override {
        Block(tw, "Floor", {0, -0.5f, 0}, {60, 1, 60});
        GameObject& c = tw.Create("Hero");
        c.SetLayer(8);
        c.transform().SetPosition({0, 0.02f, 0});
        controller = &c.AddComponent<CharacterController>();
        controller->SetCenter({0, 1, 0});
        // No field is set to this child, so it is in place before the Character component is
        // added.
        tw.Create("Feet", &c.transform());
        hero = &c.AddComponent<game::Character>();
        hero->Ground = LayerMask::Of(kGround);
        tw.Step(5);
    }
    float feet() const { return controller->transform().position().y; }

    testing_support::TestWorld tw;
    CharacterController* controller = nullptr;
    game::Character* hero = nullptr;
};

TEST_F(ControllerCharacterTest, JumpsItsJumpHeightUnderItsOwnGravity) {
    ASSERT_TRUE(hero->isGrounded());
    const float ground = feet();
    tw.KeyDown(KeyCode::Space);
    tw.Step();
    tw.KeyUp(KeyCode::Space);
    // The jump speed, less one frame of gravity.
    EXPECT_NEAR(hero->velocity().y, std::sqrt(2 * 9.81f * 2) - 9.81f / 60, 1e-3f);
    float top = ground;
    for (int i = 0; i < 120; ++i) {
        tw.Step();
        top = std::max(top, feet());
    }
    EXPECT_NEAR(top - ground, 2, 0.1f);
    EXPECT_TRUE(hero->isGrounded());
    EXPECT_NEAR(feet(), ground, 0.05f);

    // A press in the air adds nothing: the jump needs the ground.
    tw.KeyDown(KeyCode::Space);
    tw.Step();
    tw.KeyUp(KeyCode::Space);
    tw.Step(10);
    ASSERT_FALSE(hero->isGrounded());
    const float rising = hero->velocity().y;
    tw.KeyDown(KeyCode::Space);
    tw.Step();
    tw.KeyUp(KeyCode::Space);
    EXPECT_NEAR(hero->velocity().y, rising - 9.81f / 60, 1e-3f);
}

TEST_F(ControllerCharacterTest, DashesForwardAndTheDragWearsTheDashDown) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it has to be taken out again before the test
    // returns.
    Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    // No drag on y, so only the dash is worn down and the vertical motion keeps its own rules.
    hero->Drag = {8, 0, 8};
    tw.KeyDown(KeyCode::LeftShift);
    tw.Step();
    tw.KeyUp(KeyCode::LeftShift);
    const float dt = 1.0f / 60;
    // With a drag of 8 this is 5 × ln(1.1333) × 60 = 37.5 units per second. The drag already acts
    // in the frame of the dash, so the speed read afterwards is 37.5 / 1.1333 = 33.1, and each
    // later frame divides it by 1.1333 again.
    const float dash = 5 * std::log(1 / (dt * 8 + 1)) / -dt;
    EXPECT_NEAR(hero->velocity().z, dash / (1 + 8 * dt), 1e-3f);
    EXPECT_EQ(hero->velocity().x, 0);
    float previous = hero->velocity().z;
    for (int i = 0; i < 5; ++i) {
        tw.Step();
        EXPECT_NEAR(hero->velocity().z, previous / (1 + 8 * dt), 1e-3f);
        previous = hero->velocity().z;
    }
    EXPECT_GT(controller->transform().position().z, 1) << "the dash carried it forward";

    hero->Drag = {};
    tw.Step(60);
    const Vec3 before = hero->velocity();
    tw.KeyDown(KeyCode::LeftShift);
    tw.Step();
    tw.KeyUp(KeyCode::LeftShift);
    // With a drag of 0 the dash formula takes the logarithm of 1, which is 0, so nothing is added.
    // Nothing slows the character either, so the speed left from the first dash has to match
    // exactly.
    EXPECT_EQ(hero->velocity().z, before.z) << "without drag a dash only logs";
    Log::SetSink(nullptr);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Dash"), 2);
}

TEST_F(ControllerCharacterTest, WalksAtSpeedAlongTheAxesAndFacesThere) {
    tw.KeyDown(KeyCode::D);
    tw.Step(30);  // the axis eases to full in a third of a second
    const float from = controller->transform().position().x;
    tw.Step(60);
    EXPECT_NEAR(controller->transform().position().x - from, 5, 0.05f);
    EXPECT_GT(controller->transform().forward().x, 0.999f);
    tw.KeyUp(KeyCode::D);
}

TEST_F(ControllerCharacterTest, ShovesASleepingCrateItWalksInto) {
    GameObject& crate = Block(tw, "Crate", {3, 0.5f, 0}, {1, 1, 1}, 0);
    auto& body = crate.AddComponent<Rigidbody>();
    controller->gameObject().AddComponent<game::RigidbodyInteraction>().pushPower = 2;
    tw.Step(90);
    ASSERT_TRUE(body.IsSleeping());
    tw.KeyDown(KeyCode::D);
    tw.Step(90);
    tw.KeyUp(KeyCode::D);
    EXPECT_GT(crate.transform().position().x, 4) << "walked into, it went ahead of the walker";
    EXPECT_GT(controller->transform().position().x, 2);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "on the sleeping floor";
}

// The hits are made by hand and no frame runs between a hit and its check, so the velocity read is
// just what the handler set.
TEST(RigidbodyInteraction, ShovesLooseBodiesItWalksIntoOnly) {
    testing_support::TestWorld tw;
    GameObject& crate = tw.Create("Crate");
    auto& box = crate.AddComponent<BoxCollider>();
    auto& body = crate.AddComponent<Rigidbody>();
    GameObject& wall = tw.Create("Wall");
    auto& wallBox = wall.AddComponent<BoxCollider>();
    auto& shover = tw.Add<game::RigidbodyInteraction>("Hero");
    shover.pushPower = 3;
    tw.Step();
    struct Row {
        const char* name;
        Collider* hit;
        bool kinematic;
        Vec3 direction;
        Vec3 velocity;
    };
    // The shove is pushPower times the direction with its vertical part dropped: (0.8, -0.2, 0.56)
    // × 3 gives (2.4, 0, 1.68). The limit of -0.3 itself already means no shove.
    const Row rows[] = {
        {"walking into it", &box, false, {1, 0, 0}, {3, 0, 0}},
        {"walking slightly down into it", &box, false, {0.8f, -0.2f, 0.56f}, {2.4f, 0, 1.68f}},
        {"exactly -0.3 down counts as stepping on", &box, false, {0.95f, -0.3f, 0}, {}},
        {"stepping onto it", &box, false, {0.5f, -0.5f, 0.7f}, {}},
        {"a kinematic body", &box, true, {1, 0, 0}, {}},
        {"a collider with no body", &wallBox, false, {1, 0, 0}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set for every row, so the kinematic row does not carry over into the one after it. In
        // the wall row the crate is still the body measured, and it has to stay at rest.
        body.SetKinematic(row.kinematic);
        body.SetVelocity({});
        ControllerHit hit;
        hit.collider = row.hit;
        hit.gameObject = &row.hit->gameObject();
        hit.moveDirection = row.direction;
        shover.onControllerHit(hit);
        EXPECT_NEAR(Vec3::Distance(body.velocity(), row.velocity), 0, 1e-5f);
    }
}

// Unlike the stick walker this body keeps its gravity and rests on the floor: its sphere of radius
// 0.5 is centred at y = 0.5, and the Feet child is at y = 0.
TEST(RigidbodyCharacter, WalksWithTheStickAndJumpsUnderTheWorldGravity) {
    testing_support::TestWorld tw;
    Block(tw, "Floor", {0, -0.5f, 0}, {60, 1, 60});
    auto& stick = tw.Add<PlainStick>("Stick");
    GameObject& c = tw.Create("Runner");
    c.SetLayer(8);
    c.transform().SetPosition({0, 0.5f, 0});
    c.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& body = c.AddComponent<Rigidbody>();
    body.SetFreezeRotation(true);
    tw.Create("Feet", &c.transform()).transform().SetLocalPosition({0, -0.5f, 0});
    auto& runner = c.AddComponent<game::RigidbodyCharacter>();
    runner.Ground = LayerMask::Of(kGround);
    runner.joystick = stick;
    tw.Step(10);
    tw.world().input().QueueStick({-1, 0});
    tw.Step(2);
    const float from = c.transform().position().x;
    const int64_t s0 = Steps(tw);
    tw.Step(30);
    EXPECT_NEAR(from - c.transform().position().x, 5 * kStep * static_cast<float>(Steps(tw) - s0),
                0.02f);
    EXPECT_LT(c.transform().forward().x, -0.999f);
    tw.world().input().QueueStick({0, 0});
    tw.Step(5);
    ASSERT_TRUE(runner.isGrounded());
    // Taken just before the jump, so that whatever vertical speed the resting contact leaves
    // cancels out in the difference.
    const float vy = body.velocity().y;
    tw.KeyDown(KeyCode::Space);
    tw.Step();
    tw.KeyUp(KeyCode::Space);
    // The jump adds 6.26; the tolerance of 0.25 leaves room for one step of gravity, 0.16, within
    // the same frame.
    EXPECT_NEAR(body.velocity().y - vy, std::sqrt(2 * 9.81f * 2), 0.25f);
}

// While no level runs (the menu before play, a finished level) neither walker takes the keys,
// the stick or the jump; once play starts both do.
TEST(Walkers, StandStillWhileNoLevelRuns) {
    testing_support::PlayWorld pw;
    testing_support::TestWorld& tw = pw.tw;
    Block(tw, "Floor", {0, -0.5f, 0}, {60, 1, 60});
    auto& stick = tw.Add<PlainStick>("Stick");
    GameObject& k = tw.Create("KeyWalker");
    k.SetLayer(8);
    k.transform().SetPosition({-5, 0.02f, 0});
    k.AddComponent<CharacterController>().SetCenter({0, 1, 0});
    tw.Create("Feet", &k.transform());
    k.AddComponent<game::Character>().Ground = LayerMask::Of(kGround);
    GameObject& r = tw.Create("StickWalker");
    r.SetLayer(8);
    r.transform().SetPosition({5, 0.5f, 0});
    r.AddComponent<SphereCollider>().SetRadius(0.5f);
    r.AddComponent<Rigidbody>().SetFreezeRotation(true);
    tw.Create("Feet", &r.transform()).transform().SetLocalPosition({0, -0.5f, 0});
    auto& rc = r.AddComponent<game::RigidbodyCharacter>();
    rc.Ground = LayerMask::Of(kGround);
    rc.joystick = stick;
    tw.Step(10);
    const Vec3 k0 = k.transform().position(), r0 = r.transform().position();

    pw.gm->SetGameOver(true);
    tw.KeyDown(KeyCode::UpArrow);
    tw.world().input().QueueStick({0, -1});
    for (int frame = 0; frame < 60; ++frame) {
        if (frame % 20 == 0) tw.KeyDown(KeyCode::Space);
        tw.Step();
        tw.KeyUp(KeyCode::Space);
    }
    EXPECT_NEAR(Vec3::Distance(k.transform().position(), k0), 0, 0.02f) << "the key walker";
    EXPECT_NEAR(Vec3::Distance(r.transform().position(), r0), 0, 0.02f) << "the stick walker";

    pw.Play();
    tw.Step(30);
    EXPECT_GT(k.transform().position().z - k0.z, 1) << "walks in play";
    EXPECT_LT(r.transform().position().z - r0.z, -1) << "walks in play";
    tw.KeyUp(KeyCode::UpArrow);
}

// A rigid body in front of an obstacle, its low ray origin 0.1 and its high one 0.4 above the
// floor.
TEST(StairClimb, LiftsOnALowStepAndNotAtAWall) {
    struct Row {
        const char* name;
        float obstacleHeight;
        float maxDist;
        bool lifted;
    };
    // A lift needs the low ray to hit and the high one to pass. The 0.25 step lies between the
    // origins at 0.1 and 0.4; the wall of 2 stops both rays. An obstacle height of 0 means that
    // none is built.
    const Row rows[] = {
        {"a 0.25 step", 0.25f, 1, true},
        {"a wall taller than the high ray", 2, 1, false},
        {"the rays left at no reach", 0.25f, 0, false},
        {"nothing in reach", 0, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testing_support::TestWorld tw;
        Block(tw, "Floor", {0, -0.5f, 0}, {20, 1, 20});
        if (row.obstacleHeight > 0)
            Block(tw, "Obstacle", {0, row.obstacleHeight / 2, 1.3f}, {4, row.obstacleHeight, 1});
        GameObject& c = tw.Create("Climber");
        c.SetLayer(8);
        c.transform().SetPosition({0, 0.5f, 0});
        auto& body = c.AddComponent<Rigidbody>();
        // Without gravity, any rise or fall measured comes from the climbing alone.
        body.SetUseGravity(false);
        body.SetFreezeRotation(true);
        c.AddComponent<SphereCollider>().SetRadius(0.5f);
        GameObject& lower = tw.Create("Lower", &c.transform());
        lower.transform().SetLocalPosition({0, -0.4f, 0});
        GameObject& upper = tw.Create("Upper", &c.transform());
        upper.transform().SetLocalPosition({0, -0.1f, 0});
        auto& climb = c.AddComponent<game::StairClimb>();
        climb.groundLayer = LayerMask::Of(kGround);
        climb.stepRayLower = lower;
        climb.stepRayUpper = upper;
        climb.maxDist = row.maxDist;
        climb.stepHeight = 0.5f;
        tw.Step();
        const float y0 = c.transform().position().y;
        const int64_t s0 = Steps(tw);
        // Six steps lift the body 6 × 0.5 / 60 = 0.05, so the low ray is still well under the top
        // of the 0.25 step and the lift goes on through the whole measurement.
        tw.Step(6);
        const float rise = c.transform().position().y - y0;
        if (row.lifted) {
            EXPECT_NEAR(rise, 0.5f * kStep * static_cast<float>(Steps(tw) - s0), 1e-4f);
        } else {
            EXPECT_NEAR(rise, 0, 1e-4f);
        }
    }
}

// The stick rigid body walking into four real steps (0.25 high, 0.6 deep, as in the walking
// level) onto a landing 1 up: with a stair lift on the same body, in either order of the two
// components, it climbs them all; without one it stays at the foot.
TEST(StairClimb, LiftsAStickWalkerUpRealStepsWhicheverComesFirst) {
    struct Row {
        const char* name;
        bool climb;
        bool climbFirst;
    };
    for (const Row row :
         {Row{"the lift listed after the walker", true, false},
          Row{"the lift listed before the walker", true, true}, Row{"no lift", false, false}}) {
        SCOPED_TRACE(row.name);
        testing_support::TestWorld tw;
        Block(tw, "Floor", {0, -0.5f, 0}, {20, 1, 40});
        for (int k = 1; k <= 4; ++k) {
            const float top = 0.25f * static_cast<float>(k);
            Block(tw, "Step", {0, top / 2, 1.5f + 0.6f * static_cast<float>(k - 1)},
                  {8, top, 0.6f});
        }
        Block(tw, "Landing", {0, 0.5f, 7.6f}, {8, 1, 8});
        auto& stick = tw.Add<PlainStick>("Stick");
        GameObject& c = tw.world().CreateInactiveObject("Walker");
        c.SetLayer(8);
        c.transform().SetPosition({0, 0.9f, 0});
        c.AddComponent<BoxCollider>().SetSize({0.8f, 1.8f, 0.8f});
        auto& body = c.AddComponent<Rigidbody>();
        body.SetFreezeRotation(true);
        GameObject& feet = tw.world().CreateObject("Feet", &c.transform());
        feet.transform().SetLocalPosition({0, -0.9f, 0});
        GameObject& lower = tw.world().CreateObject("Lower", &c.transform());
        lower.transform().SetLocalPosition({0, -0.85f, 0});
        GameObject& upper = tw.world().CreateObject("Upper", &c.transform());
        upper.transform().SetLocalPosition({0, -0.55f, 0});
        const auto addClimb = [&] {
            auto& climb = c.AddComponent<game::StairClimb>();
            climb.groundLayer = LayerMask::Of(kGround);
            climb.stepRayLower = lower;
            climb.stepRayUpper = upper;
            climb.maxDist = 0.6f;
            climb.stepHeight = 3;
        };
        if (row.climb && row.climbFirst) addClimb();
        auto& walker = c.AddComponent<game::RigidbodyCharacter>();
        walker.Ground = LayerMask::Of(kGround);
        walker.joystick = stick;
        walker.Speed = 3;
        if (row.climb && !row.climbFirst) addClimb();
        c.SetActive(true);
        tw.Step(10);
        tw.world().input().QueueStick({0, 1});
        tw.Step(150);
        const Vec3 at = c.transform().position();
        if (row.climb) {
            EXPECT_GT(at.z, 7.0f) << "past the top step at the walker's own pace";
            EXPECT_NEAR(at.y - 0.9f, 1, 0.1f) << "standing on the landing";
        } else {
            EXPECT_LT(at.z, 1.2f) << "held at the first step";
            EXPECT_NEAR(at.y - 0.9f, 0, 0.1f);
        }
    }
}

// The ramp is 0.2 thick, so its top is 0.1 from the centre along the slope's normal but 0.1 / cos
// 30° = 0.115 straight up. Lowering the centre by that much makes the surface height at z simply z
// × tan 30°.
TEST(SlopeMovement, FollowsA30DegreeRampAndIgnoresADeepGap) {
    testing_support::TestWorld tw;
    // A ramp rising along +z at 30 degrees, its surface through the origin.
    Block(tw, "Ramp", {0, -0.1f / std::cos(0.5235988f), 0}, {4, 0.2f, 20}, kGround,
          Quat::Euler(-30, 0, 0));
    GameObject& c = tw.Create("Walker");
    GameObject& checker = tw.Create("Checker", &c.transform());
    auto& slope = c.AddComponent<game::SlopeMovement>();
    slope._groundChecker = checker.transform();
    slope.GroundDistance = 2;
    slope.groundOffset = 1;
    slope.GroundLayer = LayerMask::Of(kGround);
    struct Row {
        float z, startY, slopeSpeed, expectedY;
    };
    const float tan30 = std::tan(0.5235988f);
    // The target is the surface plus groundOffset: at z = 4 it is 2.31 + 1 = 3.31. A slopeSpeed of
    // 60 closes the whole gap in a frame of 1/60, and 6 closes a tenth: from 5 towards 2.15 the
    // walker reaches 4.72. In the last row the surface is almost 29 units below, so the height
    // stays.
    const Row rows[] = {
        {4, 4, 60, 4 * tan30 + 1},                  // snaps in one frame
        {-2, 0, 60, -2 * tan30 + 1},                // going down the ramp
        {2, 5, 6, 5 + (2 * tan30 + 1 - 5) * 0.1f},  // eases a tenth of the way
        {2, 30, 60, 30},                            // the ground is beyond 10 units
    };
    for (const Row& r : rows) {
        c.transform().SetPosition({0, r.startY, r.z});
        slope.slopeSpeed = r.slopeSpeed;
        tw.Step();
        EXPECT_NEAR(c.transform().position().y, r.expectedY, 1e-3f) << r.z << " " << r.startY;
    }
}

}  // namespace
