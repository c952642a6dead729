/*
 * Checks the order of component hooks and the lifetime of objects, mostly by comparing a shared
 * log with the exact list expected. Recorders append "name:hook" entries, Step runs frames, and a
 * test clears the log where only the later entries matter. Refs show when an object is really
 * gone, as opposed to marked for destruction. Tests with a log declare it before the world, so it
 * is destroyed after the world and a hook run during teardown still has a valid vector to write
 * to.
 */
#include "platform/core/Recorder.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using core_test::Log;
using core_test::Record;
using core_test::Recorder;
using testing_support::TestWorld;

namespace {

// Recorders created before the object exists in the world get no hooks; these attach first
// and set the log, which is how content builds objects.
Recorder& RecordInactive(World& world, Log& log, const char* name, Transform* parent = nullptr) {
    // The object has to be inactive when the recorder is added; on an active one, create and
    // activate would be logged at once.
    GameObject& obj = world.CreateInactiveObject(name, parent);
    return Record(obj, log);
}

}  // namespace

TEST(Lifecycle, ActiveObjectGetsCreateThenActivateAtOnceAndFirstFrameNextFrame) {
    Log log;
    TestWorld tw;
    Record(tw.Create("a"), log);
    EXPECT_EQ(log, (Log{"a:create", "a:activate"}));
    tw.Step();
    // Within one frame the order is first frame, physics step, frame, late frame.
    EXPECT_EQ(log, (Log{"a:create", "a:activate", "a:first", "a:physics", "a:frame", "a:late"}));
}

TEST(Lifecycle, InactiveObjectIsCreatedAtItsFirstActivation) {
    Log log;
    TestWorld tw;
    Recorder& r = RecordInactive(tw.world(), log, "a");
    // Three whole frames pass without a hook, so it is activation and not elapsed time that
    // creates the component.
    tw.Step(3);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(r.created());
    r.gameObject().SetActive(true);
    EXPECT_EQ(log, (Log{"a:create", "a:activate"}));
    r.gameObject().SetActive(false);
    // The second activation logs no second create: creation happens once, activation each time the
    // object comes back.
    r.gameObject().SetActive(true);
    EXPECT_EQ(log, (Log{"a:create", "a:activate", "a:deactivate", "a:activate"}));
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotActivated) {
    Log log;
    TestWorld tw;
    GameObject& obj = tw.world().CreateInactiveObject("a");
    Recorder& r = Record(obj, log);
    // Disabled before the object is first activated. Creation needs only an active object, while
    // activation and the frame hooks also need an enabled component, so the log stops at create.
    r.SetEnabled(false);
    obj.SetActive(true);
    tw.Step();
    EXPECT_EQ(log, (Log{"a:create"}));
    // Enabling supplies the activation that was held back, and the next step then runs the first
    // frame ahead of the ordinary hooks.
    r.SetEnabled(true);
    tw.Step();
    EXPECT_EQ(log, (Log{"a:create", "a:activate", "a:first", "a:physics", "a:frame", "a:late"}));
}

TEST(Lifecycle, ActivationRunsParentsBeforeChildrenAndComponentsInOrder) {
    Log log;
    TestWorld tw;
    GameObject& root = tw.world().CreateInactiveObject("root");
    Record(root, log);
    // The label is set after the recorder is added, which works because the inactive root has run
    // no hook yet. It tells two recorders on one object apart.
    Record(root, log).label = "root2";
    // The child is created active, but its root is inactive, so it is not active in the hierarchy
    // and its recorder stays silent until the root is switched on.
    GameObject& child = tw.world().CreateObject("child", &root.transform());
    Record(child, log);
    GameObject& grandchild = tw.world().CreateObject("grandchild", &child.transform());
    Record(grandchild, log);
    GameObject& sibling = tw.world().CreateObject("sibling", &root.transform());
    Record(sibling, log);
    ASSERT_TRUE(log.empty());

    root.SetActive(true);
    // The walk is depth first: an object's components come first, in the order they were added,
    // then each child with its whole subtree, so grandchild precedes sibling. Each component gets
    // create and activate together before the next one is created.
    EXPECT_EQ(log, (Log{"root:create", "root:activate", "root2:create", "root2:activate",
                        "child:create", "child:activate", "grandchild:create",
                        "grandchild:activate", "sibling:create", "sibling:activate"}));
    log.clear();
    root.SetActive(false);
    // Deactivation takes the same order as activation, parents first, and not the reverse.
    EXPECT_EQ(log, (Log{"root:deactivate", "root2:deactivate", "child:deactivate",
                        "grandchild:deactivate", "sibling:deactivate"}));
}

TEST(Lifecycle, InactiveChildStaysOutWhenParentActivates) {
    Log log;
    TestWorld tw;
    GameObject& root = tw.world().CreateInactiveObject("root");
    // Unlike a child that is only hidden by its parent, this one is inactive itself, so activating
    // the root must not switch it on.
    GameObject& child = tw.world().CreateInactiveObject("child", &root.transform());
    Record(child, log);
    root.SetActive(true);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(root.activeInHierarchy());
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST(Lifecycle, FirstFrameRunsOnceBeforeFirstFrameHookEvenAfterReactivation) {
    Log log;
    TestWorld tw;
    Recorder& r = Record(tw.Create("a"), log);
    tw.Step();
    r.gameObject().SetActive(false);
    r.gameObject().SetActive(true);
    // Clearing drops the entries of the first frame and of the reactivation, so a repeated
    // "a:first" would show up in the comparison below.
    log.clear();
    tw.Step();
    EXPECT_EQ(log, (Log{"a:physics", "a:frame", "a:late"}));
}

TEST(Lifecycle, DeactivatedBeforeItsFirstFrameWaitsForTheNextActivation) {
    Log log;
    TestWorld tw;
    Recorder& r = Record(tw.Create("a"), log);
    // Switched off between activation and the first frame. The pending first frame must not run in
    // the step that follows, nor be lost for good.
    r.gameObject().SetActive(false);
    tw.Step();
    EXPECT_EQ(log, (Log{"a:create", "a:activate", "a:deactivate"}));
    r.gameObject().SetActive(true);
    tw.Step();
    EXPECT_EQ(log.back(), "a:late");
    // The first frame ran exactly once, after the second activation, although the object had been
    // activated twice by then.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:first"), 1);
}

// A component activated during a frame runs its first frame at the start of the next one.
class Spawner : public Component {
  public:
    Log* log = nullptr;
    bool spawned = false;
    void onFrame() override {
        // The flag limits this to one spawn; otherwise the second step would add another object
        // and more log entries.
        if (spawned) return;
        spawned = true;
        GameObject& obj = gameObject().world().CreateObject("spawned");
        Record(obj, *log);
    }
};

TEST(Lifecycle, ObjectCreatedDuringFrameStartsNextFrame) {
    Log log;
    TestWorld tw;
    // The log pointer is set after the component is added, which is early enough because onFrame
    // reads it only once a step runs.
    tw.Add<Spawner>("spawner").log = &log;
    tw.Step();
    // Create and activate run at once inside the spawner's onFrame, but the new object gets no
    // late frame, although that phase of the same frame is still to come.
    EXPECT_EQ(log, (Log{"spawned:create", "spawned:activate"}));
    tw.Step();
    EXPECT_EQ(log, (Log{"spawned:create", "spawned:activate", "spawned:first", "spawned:physics",
                        "spawned:frame", "spawned:late"}));
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrameDeactivatingFirst) {
    Log log;
    TestWorld tw;
    GameObject& obj = tw.Create("a");
    Record(obj, log);
    GameObject& child = tw.Create("child", &obj.transform());
    Record(child, log);
    Ref<GameObject> ref(obj);
    // The reference to the child's component shows that destroying the parent also ends what hangs
    // below it.
    Ref<Recorder> childRecorder(child.GetComponent<Recorder>());
    tw.Step();
    log.clear();

    // Destroy only marks the object. The step below still delivers a full frame of hooks to it and
    // its child, and the removal follows after the late frame.
    tw.world().Destroy(obj);
    EXPECT_TRUE(ref) << "still exists until the end of the frame";
    EXPECT_TRUE(ref->destroyPending());
    tw.Step();
    // At the end of the frame the two passes run in opposite directions: deactivation goes from
    // parent to child, destruction from child to parent.
    EXPECT_EQ(log,
              (Log{"a:physics", "child:physics", "a:frame", "child:frame", "a:late", "child:late",
                   "a:deactivate", "child:deactivate", "child:destroy", "a:destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST(Lifecycle, DestroyImmediateAndDestroyedComponent) {
    Log log;
    TestWorld tw;
    GameObject& obj = tw.Create("a");
    Recorder& r = Record(obj, log);
    Ref<Recorder> ref(r);
    tw.Step();
    log.clear();

    // Destroying a component leaves its object in place: the recorder is gone after the step,
    // while obj can still be asked for its components.
    tw.world().Destroy(r);
    tw.Step();
    EXPECT_EQ(log, (Log{"a:physics", "a:frame", "a:late", "a:deactivate", "a:destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(obj.GetComponent<Recorder>(), nullptr);

    Ref<GameObject> objRef(obj);
    // No step follows, so the reference must turn empty as soon as DestroyImmediate returns.
    tw.world().DestroyImmediate(obj);
    EXPECT_FALSE(objRef);
}

TEST(Lifecycle, RefToReusedSlotStaysAbsent) {
    TestWorld tw;
    Ref<GameObject> old(tw.Create("old"));
    // If the new object takes over the freed slot, the old reference must still not resolve to it,
    // so a slot alone cannot identify an object.
    tw.world().DestroyImmediate(*old);
    GameObject& fresh = tw.Create("fresh");  // may reuse the registry slot
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST(Lifecycle, SurvivingObjectsLiveInThePersistentScene) {
    TestWorld tw;
    World& w = tw.world();
    Scene& level = w.CreateScene("Level", 1);
    w.SetActiveScene(level);
    GameObject& keep = w.CreateObject("keep");
    // The child is never named to DontDestroyOnLoad; it has to move to the persistent scene along
    // with its parent.
    w.CreateObject("child", &keep.transform());
    Ref<GameObject> lost(w.CreateObject("lost"));
    w.DontDestroyOnLoad(keep);
    w.UnloadScene(level);
    EXPECT_FALSE(lost);
    EXPECT_EQ(keep.scene(), &w.persistentScene());
    EXPECT_EQ(keep.transform().GetChild(0).gameObject().scene(), &w.persistentScene());
}

TEST(Lifecycle, TagsLayersAndSearches) {
    TestWorld tw;
    GameObject& player = tw.Create("Hero");
    player.SetTag("Player");
    player.SetLayer(8);
    // A refused layer leaves the earlier value, so 8 is still read below.
    player.SetLayer(40);  // refused
    EXPECT_EQ(player.layer(), 8);
    EXPECT_TRUE(player.CompareTag("Player"));
    EXPECT_EQ(tw.world().FindWithTag("Player"), &player);
    EXPECT_EQ(tw.world().Find("Hero"), &player);
    // Searches by tag skip inactive objects, so the same query now finds nothing.
    player.SetActive(false);
    EXPECT_EQ(tw.world().FindWithTag("Player"), nullptr);
}

// Objects go from the middle of the world's list in any order; searches still see the
// survivors in creation order, before the list closes its holes and after.
TEST(Lifecycle, DestroyedObjectsLeaveSearchesInCreationOrder) {
    TestWorld tw;
    std::vector<GameObject*> made;
    // Objects 0, 3 and 6 become "keep" with the tag "Finish"; the other six become "drop".
    for (int i = 0; i < 9; ++i) {
        GameObject& o = tw.Create(i % 3 == 0 ? "keep" : "drop");
        o.SetTag(i % 3 == 0 ? "Finish" : "Untagged");
        made.push_back(&o);
    }
    const size_t before = tw.world().objectCount();
    tw.world().DestroyImmediate(*made[0]);  // a hole in front of the survivors
    EXPECT_EQ(tw.world().Find("keep"), made[3]);
    for (int i : {1, 2, 4, 5, 7, 8}) tw.world().DestroyImmediate(*made[static_cast<size_t>(i)]);
    // One object went above and six in the loop, seven in all. Comparing with the earlier count
    // keeps the test independent of other objects in the world.
    EXPECT_EQ(tw.world().objectCount(), before - 7);
    std::vector<GameObject*> tagged;
    tw.world().FindGameObjectsWithTag("Finish", tagged);
    EXPECT_EQ(tagged, (std::vector<GameObject*>{made[3], made[6]}));
    EXPECT_EQ(tw.world().Find("drop"), nullptr);
    // Created last, so it must come after made[3] and made[6] in searches even if it fills a hole
    // they could be reached past. Find returns it only once both are gone.
    GameObject& late = tw.Create("keep");
    tw.world().DestroyImmediate(*made[3]);
    EXPECT_EQ(tw.world().Find("keep"), made[6]);
    tw.world().DestroyImmediate(*made[6]);
    EXPECT_EQ(tw.world().Find("keep"), &late);
}
