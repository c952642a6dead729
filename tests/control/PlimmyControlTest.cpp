/*
 * Checks a flap-and-cruise controller by the velocity it leaves on a body that gravity does not
 * touch. Pointer events and single frames drive the flap and the forward acceleration, while
 * contacts are fed straight to the hooks with a chosen layer. Sound plays and camera updates are
 * counted as side effects, which shows which frames ran to their end. The frame step depends on
 * the level still being in play; the contact hooks do not, and several tests use that to isolate
 * them.
 */
#include "control/PlimmyControl.h"
#include "flow/SoundManager.h"
#include "mechanics/PlayWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraRig.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using game::PlimmyControl;

namespace {

constexpr int kTindl = 10;
constexpr int kPushBack = 13;
// A layer in both masks, so a contact on it shows which rule wins.
constexpr int kBoth = 14;

// The character floats (no gravity) so every velocity the test reads is the controller's.
class PlimmyControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Built inactive so that flapSound is set before the manager becomes active.
        GameObject& sound = play.tw.world().CreateInactiveObject("Sound");
        game::SoundManager& sm = sound.AddComponent<game::SoundManager>();
        sm.flapSound = flap = &play.tw.Add<AudioSource>("Flap");
        sound.SetActive(true);

        rig = &play.tw.Add<CameraRig>("Camera");
        GameObject& player = play.tw.Create("Player");
        body = &player.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        control = &player.AddComponent<PlimmyControl>();
        control->rb = body;
        control->brain = rig;
        control->tindlLayer.value = 1u << kTindl | 1u << kBoth;
        control->pushBackLayer.value = 1u << kPushBack | 1u << kBoth;
        control->pushBackForce = 9;
        control->acceleration = 0.5f;
        control->upForce = 4;
        control->forwaradVelocity = 6;
        rig->target = &player.transform();
        play.tw.Step();
        play.Play();
    }
    // The hooks are called through a member pointer with a collision that has nothing but its
    // layer filled in, so no bodies have to meet.
    void Contact(void (PlimmyControl::*hook)(Collision&), int layer) {
        Collision c;
        c.layer = layer;
        (control->*hook)(c);
    }

    testing_support::PlayWorld play;
    AudioSource* flap = nullptr;
    CameraRig* rig = nullptr;
    Rigidbody* body = nullptr;
    PlimmyControl* control = nullptr;
};

}  // namespace

TEST_F(PlimmyControlTest, APressFlapsStraightUpAndTheDriveThenTopsUpPerFrame) {
    body->SetVelocity({0, -2, 6});
    const int64_t rigUpdates = rig->updateCount();
    play.tw.PointerDown();
    play.tw.Step();
    // The flap replaces the velocity outright: the fall of 2 and the forward 6 are gone, and
    // upForce 4 is what remains.
    EXPECT_EQ(body->velocity(), (Vec3{0, 4, 0}));
    EXPECT_EQ(flap->playCount(), 1);
    EXPECT_EQ(rig->updateCount(), rigUpdates) << "a flap frame ends before the camera";

    // Held: no second flap; the drive adds 0.5 per frame until z reaches cruise speed.
    std::vector<float> z;
    for (int i = 0; i < 14; ++i) {
        play.tw.Step();
        z.push_back(body->velocity().z);
    }
    // The flap left z at 0, so z[k] is 0.5 × (k + 1) up to the cruise speed: 0.5 at z[0] and 12 ×
    // 0.5 = 6 at z[11].
    EXPECT_FLOAT_EQ(z[0], 0.5f);
    EXPECT_FLOAT_EQ(z[11], 6.0f);
    EXPECT_FLOAT_EQ(z[13], 6.0f) << "equal to cruise speed: nothing more added";
    EXPECT_EQ(flap->playCount(), 1);
    EXPECT_EQ(rig->updateCount(), rigUpdates + 14);
    // Turned toward the motion, which has been forward and up.
    EXPECT_GT(control->transform().forward().y, 0.05f);
}

TEST_F(PlimmyControlTest, AfterTheLevelEndedTheFrameStepDoesNothing) {
    play.gm->SetGameOver(true);
    body->SetVelocity({0, 1, 2});
    const Quat facing = control->transform().rotation();
    const int64_t rigUpdates = rig->updateCount();
    play.tw.Tap();
    play.tw.Step(3);
    EXPECT_EQ(body->velocity(), (Vec3{0, 1, 2}));
    EXPECT_EQ(control->transform().rotation(), facing);
    EXPECT_EQ(rig->updateCount(), rigUpdates);
    EXPECT_EQ(flap->playCount(), 0);
    // Contacts still act.
    Contact(&PlimmyControl::onContactBegin, kPushBack);
    // The throw also overwrites the old motion, leaving pushBackForce straight back along z.
    EXPECT_EQ(body->velocity(), (Vec3{0, 0, -9}));
}

TEST_F(PlimmyControlTest, ContactsStopOrThrowByLayer) {
    struct Case {
        const char* what;
        void (PlimmyControl::*hook)(Collision&);
        int layer;
        bool held;
        Vec3 after;
    };
    // Three distinct nonzero parts, so a hook that changes one axis can be told apart from one
    // that sets the whole velocity.
    const Vec3 moving{1, 2, 3};
    const std::vector<Case> cases = {
        {"machine: full stop", &PlimmyControl::onContactBegin, kTindl, false, {0, 0, 0}},
        {"push-back: thrown back", &PlimmyControl::onContactBegin, kPushBack, false, {0, 0, -9}},
        {"both: a stop only", &PlimmyControl::onContactBegin, kBoth, false, {0, 0, 0}},
        {"other layer", &PlimmyControl::onContactBegin, 0, false, moving},
        {"machine, pointer up: held", &PlimmyControl::onContactStay, kTindl, false, {0, 0, 0}},
        {"machine, pointer held: left alone", &PlimmyControl::onContactStay, kTindl, true, moving},
        {"push-back stays: nothing", &PlimmyControl::onContactStay, kPushBack, false, moving},
        {"machine left: off at cruise speed",
         &PlimmyControl::onContactEnd,
         kTindl,
         false,
         {0, 0, 6}},
        {"push-back left: nothing", &PlimmyControl::onContactEnd, kPushBack, false, moving},
    };
    for (const Case& c : cases) {
        if (c.held)
            play.tw.PointerDown();
        else
            play.tw.PointerUp();
        play.gm->SetGameOver(true);  // keep the frame step out of it
        // The step lets the pointer state take effect; the velocity is set after it, so the hook
        // starts from exactly that value.
        play.tw.Step();
        body->SetVelocity(moving);
        Contact(c.hook, c.layer);
        EXPECT_EQ(body->velocity(), c.after) << c.what;
    }
}
