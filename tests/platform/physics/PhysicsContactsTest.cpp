/*
 * Checks which contact and overlap events two objects receive, how often, and when. Most tests
 * place shapes, attach recorders before stepping, run a stretch of frames and compare the tallies.
 * Further tests remove, deactivate or relayer objects while pairs are live, vary the contact
 * offset, and attach listeners late. The last ones act from inside the hooks themselves, where
 * creating and destroying objects is allowed but starting another step ends the program.
 */
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsTestSupport.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;
using physics_test::Ball;
using physics_test::Box;
using physics_test::ContactRecorder;
using physics_test::Counts;

namespace {

// One row of the table: a scene and the tallies its two objects should hold afterwards.
struct PairCase {
    std::string name;
    // Builds the two objects; a and b get recorders.
    std::function<void(testing_support::TestWorld&, GameObject*&, GameObject*&)> build;
    // Positional order is overlap begin, stay, end, then contact begin, stay, end, so {0, 0, 0, 1,
    // 0, 0} is a single contact begin. The stay slots remain 0 because the test clears them before
    // comparing.
    Counts a, b;  // expected after 2 s; stays are checked separately
};

TEST(PhysicsContacts, BeginStayEndFollowTheEngineRules) {
    const std::vector<PairCase> cases = {
        {"ball on box",
         [](auto& w, GameObject*& a, GameObject*& b) {
             // The floor's top is at y = 0 and the ball's radius is 0.5, so it drops 1 unit and
             // rests with its centre at 0.5.
             a = &Ball(w, "ball", {0, 1.5f, 0});
             b = &Box(w, "floor", {0, -0.5f, 0}, {10, 1, 10});
         },
         {0, 0, 0, 1, 0, 0},
         {0, 0, 0, 1, 0, 0}},
        {"body falls through a trigger",
         [](auto& w, GameObject*& a, GameObject*& b) {
             // The zone spans y -0.25 to 0.25, so the ball enters when its centre passes 0.75 and
             // leaves below -0.75: one begin and one end within the run.
             a = &Ball(w, "ball", {0, 3, 0});
             b = &Box(w, "zone", {0, 0, 0}, {2, 0.5f, 2}, true);
         },
         {1, 0, 1, 0, 0, 0},
         {1, 0, 1, 0, 0, 0}},
        {"kinematic floor under a dynamic ball",
         [](auto& w, GameObject*& a, GameObject*& b) {
             a = &Ball(w, "ball", {0, 1.5f, 0});
             b = &Box(w, "floor", {0, -0.5f, 0}, {10, 1, 10});
             // Giving the floor a kinematic body must not change the outcome: the dynamic ball
             // still makes an ordinary contact.
             b->AddComponent<Rigidbody>().SetKinematic(true);
         },
         {0, 0, 0, 1, 0, 0},
         {0, 0, 0, 1, 0, 0}},
        {"static trigger in static geometry",
         [](auto& w, GameObject*& a, GameObject*& b) {
             // The boxes overlap fully, but neither has a rigidbody, so no event is due.
             a = &Box(w, "zone", {0, 0, 0}, {2, 2, 2}, true);
             b = &Box(w, "wall", {0, 0, 0}, {1, 1, 1});
         },
         {},
         {}},
        {"kinematic body in static geometry",
         [](auto& w, GameObject*& a, GameObject*& b) {
             // A kinematic body lodged in a static box is not a contact; it takes a dynamic body
             // or a trigger to raise events.
             a = &Ball(w, "mover", {0, 0, 0}, true);
             b = &Box(w, "wall", {0, 0, 0}, {1, 1, 1});
         },
         {},
         {}},
        {"kinematic body through a static trigger",
         [](auto& w, GameObject*& a, GameObject*& b) {
             // The mover starts inside the zone and is never moved, hence a begin without an end.
             a = &Ball(w, "mover", {0, 0, 0}, true);
             b = &Box(w, "zone", {0, 0, 0}, {1, 1, 1}, true);
         },
         {1, 0, 0, 0, 0, 0},
         {1, 0, 0, 0, 0, 0}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld w;
        GameObject *a = nullptr, *b = nullptr;
        c.build(w, a, b);
        // Attached before the first step, so that the begin event cannot be missed.
        auto& ra = a->AddComponent<ContactRecorder>();
        auto& rb = b->AddComponent<ContactRecorder>();
        w.Step(120);
        Counts gotA = ra.counts, gotB = rb.counts;
        // A pair here is either an overlap or a contact, so one of the two terms is 0. The sum is
        // taken before the next line clears both.
        const int staysA = gotA.overlapStay + gotA.contactStay;
        gotA.overlapStay = gotA.contactStay = gotB.overlapStay = gotB.contactStay = 0;
        EXPECT_EQ(gotA, c.a);
        EXPECT_EQ(gotB, c.b);
        // Only the resting contacts have a steady run of stays to count.
        if (c.a.contactBegin == 1 && c.a.contactEnd == 0) {
            // Stay once in every step after the one that began the contact.
            const int64_t steps = PhysicsWorld::Of(w.world()).stepCount();
            // The step number is taken inside the begin hook and the stays start one step later: a
            // contact begun in step 30 of 100 should collect 70.
            EXPECT_EQ(staysA, steps - ra.beginStep);
            // Asserted rather than expected, because the next lines index the first contact point.
            ASSERT_GE(ra.last.contactCount, 1);
            EXPECT_NEAR(ra.last.contacts[0].normal.y, 1.0f, 1e-3f);  // floor pushes the ball up
            EXPECT_NEAR(rb.last.contacts[0].normal.y, -1.0f, 1e-3f);
            // A collision names the other party: what the floor records is the ball.
            EXPECT_EQ(rb.last.gameObject, a);
        }
    }
}

// The rigidbody sits on the parent and the only sphere on the child. Both objects must hear the
// landing, one as the owner of the body and the other as the owner of the collider.
TEST(PhysicsContacts, ContactsOnACompoundNameTheChildCollider) {
    testing_support::TestWorld w;
    GameObject& body = w.Create("body");
    body.transform().SetPosition({0, 1.0f, 0});
    // Without rotation the foot stays directly below the body, which the expected height relies
    // on.
    body.AddComponent<Rigidbody>().SetFreezeRotation(true);
    GameObject& foot = w.Create("foot", &body.transform());
    foot.transform().SetLocalPosition({0, -0.5f, 0});
    foot.AddComponent<SphereCollider>().SetRadius(0.25f);
    Box(w, "floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& onBody = body.AddComponent<ContactRecorder>();
    auto& onFoot = foot.AddComponent<ContactRecorder>();
    w.Step(90);
    // The child rests on the floor: the body falls until its child sphere lands.
    EXPECT_NEAR(body.transform().position().y, 0.75f, 0.02f);
    // The height above is the foot's radius plus its offset, 0.25 + 0.5 = 0.75. One landing counts
    // once on each object, not twice on either.
    EXPECT_EQ(onFoot.counts.contactBegin, 1);
    EXPECT_EQ(onBody.counts.contactBegin, 1);
}

struct RemovalCase {
    std::string name;
    std::function<void(testing_support::TestWorld&, GameObject& ball)> remove;
    // False means the ball's tally is not looked at. In the destroyed cases the recorder belongs
    // to a destroyed object, so it must not be read.
    bool ballHearsEnd;
};

TEST(PhysicsContacts, RemovingATouchingColliderEndsItsPairOnce) {
    const std::vector<RemovalCase> cases = {
        {"collider disabled",
         [](auto&, GameObject& ball) { ball.GetComponent<SphereCollider>()->SetEnabled(false); },
         true},
        {"object deactivated", [](auto&, GameObject& ball) { ball.SetActive(false); }, false},
        {"object destroyed", [](auto& w, GameObject& ball) { w.world().Destroy(ball); }, false},
        {"object destroyed at once",
         [](auto& w, GameObject& ball) { w.world().DestroyImmediate(ball); }, false},
        {"made a trigger",
         [](auto&, GameObject& ball) { ball.GetComponent<SphereCollider>()->SetTrigger(true); },
         true},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld w;
        // Starts 0.1 above its resting height of 0.5, so it has landed well within the 30 frames.
        GameObject& ball = Ball(w, "ball", {0, 0.6f, 0});
        auto& floor = Box(w, "floor", {0, -0.5f, 0}, {10, 1, 10}).AddComponent<ContactRecorder>();
        auto& onBall = ball.AddComponent<ContactRecorder>();
        w.Step(30);
        ASSERT_EQ(floor.counts.contactBegin, 1);
        c.remove(w, ball);
        w.Step(30);
        EXPECT_EQ(floor.counts.contactEnd, 1);
        // The end event must still lead to the ball's name, even in the cases that destroy it.
        EXPECT_EQ(floor.endOther, "ball");
        // Still one: the removed ball must not begin a second contact, including when it has
        // become a trigger.
        EXPECT_EQ(floor.counts.contactBegin, 1);
        if (c.ballHearsEnd) {
            EXPECT_EQ(onBall.counts.contactEnd, 1);
        }
    }
}

// Inactive objects wait out of play: nothing meets them where they were, and when they come
// back they meet what is at their new place.
TEST(PhysicsContacts, AnObjectBackInPlayMeetsWhatIsWhereItIsNow) {
    testing_support::TestWorld w;
    auto& floor = Box(w, "floor", {0, -0.5f, 0}, {10, 1, 10}).AddComponent<ContactRecorder>();
    GameObject& zone = Box(w, "zone", {0, 0.5f, 0}, {2, 1, 2}, true);
    auto& inZone = zone.AddComponent<ContactRecorder>();
    GameObject& ball = Ball(w, "ball", {0, 0.6f, 0});
    w.Step(30);
    ASSERT_EQ(floor.counts.contactBegin, 1);
    // The zone spans y 0 to 1, so the ball resting at 0.5 lies inside it while it touches the
    // floor.
    ASSERT_EQ(inZone.counts.overlapBegin, 1);

    // Away: the ball's pairs end, a ball dropped into the empty zone is not seen by it.
    ball.SetActive(false);
    zone.SetActive(false);
    // Falls straight through the place where the inactive zone was, then lands on the floor.
    GameObject& other = Ball(w, "other", {0, 2, 0});
    auto& onOther = other.AddComponent<ContactRecorder>();
    w.Step(60);
    EXPECT_EQ(floor.counts.contactEnd, 1);
    EXPECT_EQ(onOther.counts.overlapBegin, 0);
    EXPECT_EQ(onOther.counts.contactBegin, 1) << "the floor";
    w.world().Destroy(other);

    // Back, elsewhere: the ball falls from its new place onto the floor, and the zone, moved
    // while away, finds the ball resting inside it.
    ball.transform().SetPosition({3, 2, 0});
    // Activated only after the move, so that it enters play at (3, 2, 0) and not at its old place.
    ball.SetActive(true);
    zone.transform().SetPosition({3, 0.5f, 0});
    w.Step(60);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    // Three landings so far: the ball, the other ball, and the ball once more at x = 3.
    EXPECT_EQ(floor.counts.contactBegin, 3) << "the ball again, after the other ball";
    zone.SetActive(true);
    w.Step(2);
    // The first begin came at the start. The second comes from a ball already at rest inside, so
    // entering motion is not needed for an overlap to begin.
    EXPECT_EQ(inZone.counts.overlapBegin, 2);
}

TEST(PhysicsContacts, LayerMatrixKeepsLayersApart) {
    testing_support::TestWorld w;
    // Set as (8, 9) and read back at the end as (9, 8): the matrix is symmetric.
    PhysicsWorld::Of(w.world()).SetLayerCollision(8, 9, false);
    GameObject& ball = Ball(w, "ball", {0, 1, 0});
    ball.SetLayer(8);
    GameObject& floor = Box(w, "floor", {0, -0.5f, 0}, {10, 1, 10});
    floor.SetLayer(9);
    auto& rec = floor.AddComponent<ContactRecorder>();
    GameObject& zone = Box(w, "zone", {0, -3, 0}, {10, 1, 10}, true);
    zone.SetLayer(9);
    w.Step(90);
    // The floor's underside is at -1 and the ball starts at 1, so reaching -3 means it passed
    // through.
    EXPECT_LT(ball.transform().position().y, -3.0f);
    // Compares every counter, stays included: a filtered pair raises nothing at all.
    EXPECT_EQ(rec.counts, Counts{});
    EXPECT_FALSE(PhysicsWorld::Of(w.world()).GetLayerCollision(9, 8));
}

// A resting pair just apart: Bullet keeps manifold points a little beyond touching, and the
// contact offset decides which of them count.
TEST(PhysicsContacts, ContactOffsetDecidesWhatTouches) {
    struct OffsetCase {
        const char* name;
        // The gap is the clear space between the ball's underside and the floor. A pair counts as
        // touching when the gap lies within the offset: 0.005 against 0.01 does, 0.02 against 0.01
        // does not.
        float gap, offset;
        int begins;
    };
    const OffsetCase cases[] = {
        {"gap inside the offset", 0.005f, 0.01f, 1},
        {"same gap, no offset", 0.005f, 0.0f, 0},
        {"gap beyond the offset", 0.02f, 0.01f, 0},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld w;
        // Changes one field of the current settings, so the rest keep their values, and does it
        // before the shapes exist.
        PhysicsSettings settings = PhysicsWorld::Of(w.world()).settings();
        settings.contactOffset = c.offset;
        PhysicsWorld::Of(w.world()).Configure(settings);
        GameObject& ball = Ball(w, "ball", {0, 0.5f + c.gap, 0});
        // Without gravity the ball hovers at exactly the gap under test.
        ball.GetComponent<Rigidbody>()->SetUseGravity(false);
        Box(w, "floor", {0, -0.5f, 0}, {10, 1, 10});
        auto& rec = ball.AddComponent<ContactRecorder>();
        w.Step(10);
        EXPECT_EQ(rec.counts.contactBegin, c.begins);
        EXPECT_NEAR(ball.transform().position().y, 0.5f + c.gap, 1e-4f) << "nothing pushed it";
    }
}

// Hooks are found at registration; an object's events reach only the components that have
// them, and one that arrives or leaves while a pair goes on hears it from the next step.
TEST(PhysicsContacts, EventsGoOnlyToListenersAndALateListenerHearsStays) {
    // Overrides a single hook, so that its hook mask should hold a single bit.
    struct BeginsOnly final : Component {
        void onContactBegin(Collision&) override { ++begins; }
        int begins = 0;
    };
    EXPECT_EQ(Component::HooksOf<BeginsOnly>(), uint32_t{kHookContactBegin});
    EXPECT_EQ(Component::HooksOf<ContactRecorder>(), uint32_t{kHookOverlaps | kHookContacts});

    testing_support::TestWorld w;
    GameObject& ball = Ball(w, "ball", {0, 0.6f, 0});
    // A zero threshold keeps the ball from falling asleep during the test.
    ball.GetComponent<Rigidbody>()->SetSleepThreshold(0);
    auto& begins = ball.AddComponent<BeginsOnly>();
    GameObject& floor = Box(w, "floor", {0, -0.5f, 0}, {10, 1, 10});
    w.Step(30);
    EXPECT_EQ(begins.begins, 1);
    // The floor has no component with hooks yet, though its pair with the ball is already live.
    EXPECT_EQ(floor.liveHooks(), 0u);

    auto& late = floor.AddComponent<ContactRecorder>();
    w.Step(1);
    // The pair began before this listener arrived, so it hears a stay and no begin; the fields not
    // named are 0.
    EXPECT_EQ(late.counts, (Counts{.contactStay = 1}));
    late.SetEnabled(false);
    w.Step(3);
    // A disabled component no longer counts among its object's hooks.
    EXPECT_EQ(floor.liveHooks(), 0u);
    late.SetEnabled(true);
    w.Step(2);
    // One stay from before plus two now. The three steps spent disabled are lost, and switching
    // off and on yields neither an end nor a begin.
    EXPECT_EQ(late.counts, (Counts{.contactStay = 3}));
    EXPECT_EQ(begins.begins, 1);
}

// Stepping the world again from inside a hook.
class Restepper final : public Component {
  public:
    // Runs while events are being delivered, which is when a nested step is forbidden.
    void onContactBegin(Collision&) override {
        PhysicsWorld::Of(gameObject().world()).OnSimulate(0.02f);
    }
};

TEST(PhysicsContactsDeathTest, AStepInsideAHookStopsTheProgram) {
    // GoogleTest runs the block in a child process and matches its error output against the text.
    // The world is built inside the block, so it exists only there.
    EXPECT_DEATH(
        {
            testing_support::TestWorld w;
            Ball(w, "ball", {0, 0.6f, 0}).AddComponent<Restepper>();
            Box(w, "floor", {0, -0.5f, 0}, {10, 1, 10});
            w.Step(30);
        },
        "a physics step began inside a contact or overlap hook");
}

// Hooks that change the scene while events are being delivered.
class Spawner final : public Component {
  public:
    // Sits on the floor, so the collision's object is the ball that landed. It is destroyed at
    // once, in the middle of the delivery of its own event, right after a new body has been added.
    void onContactBegin(Collision& c) override {
        Ball(*world, "spawned", {5, 5, 0});
        World::Current().DestroyImmediate(*c.gameObject);
    }
    // Not owned, and must be set before the first contact, since the hook dereferences it.
    testing_support::TestWorld* world = nullptr;
};

TEST(PhysicsContacts, HooksMayCreateAndDestroyDuringDelivery) {
    testing_support::TestWorld w;
    // Centres at x = 0, 2 and 4 keep balls of diameter 1 apart, so they meet only the floor, at
    // the same height and time.
    for (int i = 0; i < 3; ++i)
        Ball(w, "ball" + std::to_string(i), {static_cast<float>(i) * 2, 1, 0});
    GameObject& floor = Box(w, "floor", {0, -0.5f, 0}, {20, 1, 20});
    floor.AddComponent<Spawner>().world = &w;
    // Long enough for a fall of 0.5, while a spawned ball has 4.5 to go before it would set off
    // the hook itself.
    w.Step(40);
    EXPECT_EQ(w.world().Find("ball0"), nullptr);
    EXPECT_EQ(w.world().Find("ball2"), nullptr);
    EXPECT_NE(w.world().Find("spawned"), nullptr);
}

}  // namespace
