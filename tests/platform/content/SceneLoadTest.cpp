// Loading scenes by build index, replacing the open ones or additively over frames.

#include "ContentTestSupport.h"
#include "platform/content/FieldEdit.h"
#include "platform/services/Trace.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace content_test {
namespace {

TEST(SceneLoad, ByIndexReplacesOpenScenesAndKeepsSurvivors) {
    auto project = OpenFixture();
    ASSERT_TRUE(project);
    testing_support::TestWorld tw;
    platform::World& world = tw.world();
    platform::SceneManager& scenes = LoadFixtureScene(world, project, 0);
    // The address is kept for a later check: after the load the path must lead to this same
    // object, not to a new one of the same name.
    platform::GameObject& survivor = *platform::FindByPath(world, "Other");
    world.DontDestroyOnLoad(survivor);
    // Held as a Ref because it turns false once its object is destroyed, so it can still be tested
    // after the scene has gone. A plain pointer would dangle.
    platform::Ref<platform::GameObject> holder = platform::FindByPath(world, "Holder");
    // Capture begins after scene 0 has been loaded, so that load leaves no line here.
    platform::Trace::Global().CaptureToMemory();

    scenes.LoadScene(1);
    EXPECT_TRUE(holder);  // the load waits for the end of the frame
    tw.Step();
    EXPECT_FALSE(holder);
    EXPECT_EQ(world.activeScene().name(), "Second");
    EXPECT_EQ(world.activeScene().buildIndex(), 1);
    ASSERT_EQ(world.scenes().size(), 2u);  // the survivors' scene and the new one
    EXPECT_EQ(platform::FindByPath(world, "Other"), &survivor);
    EXPECT_TRUE(survivor.activeInHierarchy());
    EXPECT_EQ(platform::FindByPath(world, "Loaded")->GetComponent<Kinds>()->count, 2);
    // back() below needs a captured line, so an empty capture has to end the test at this point.
    ASSERT_FALSE(platform::Trace::Global().captured().empty());
    const auto line = nlohmann::json::parse(platform::Trace::Global().captured().back());
    EXPECT_EQ(line["kind"], "scene");
    EXPECT_EQ(line["name"], "Second");
    EXPECT_EQ(line["mode"], "single");
    platform::Trace::Global().Close();

    // An index the project cannot load is answered with false, and the open scene stays active.
    EXPECT_FALSE(scenes.LoadSceneNow(7));
    EXPECT_EQ(world.activeScene().name(), "Second");
}

TEST(SceneLoad, AdditiveAsyncLoadProgressesOverFramesToOne) {
    auto project = OpenFixture();
    ASSERT_TRUE(project);
    testing_support::TestWorld tw;
    platform::World& world = tw.world();
    platform::SceneManager& scenes = LoadFixtureScene(world, project, 0);

    auto operation = scenes.LoadSceneAsync(1);
    ASSERT_TRUE(operation);
    EXPECT_EQ(operation->progress(), 0.0f);
    std::vector<float> progress;
    // The limit of 20 steps keeps a load that never finishes from hanging the test; the ASSERT
    // after the loop then reports it.
    while (!operation->isDone() && progress.size() < 20) {
        tw.Step();
        progress.push_back(operation->progress());
        if (!operation->isDone()) {
            // Nothing of the scene runs before it is complete.
            EXPECT_EQ(world.Find("Loaded"), nullptr);
        }
    }
    ASSERT_TRUE(operation->isDone());
    EXPECT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
    // The value before the last is still below 1, so 1 is reported on the step that finishes the
    // load and no earlier.
    EXPECT_LT(progress[progress.size() - 2], 1.0f);
    EXPECT_TRUE(world.Find("Loaded"));
    EXPECT_TRUE(platform::FindByPath(world, "Holder"));  // the first scene is still open
    EXPECT_EQ(platform::FindByPath(world, "Gate")->GetComponent<Kinds>()->target.get(),
              platform::FindByPath(world, "Gate/Label"));
    // The additive load does not take over as active scene: Kinds, loaded first from index 0,
    // keeps that role.
    EXPECT_EQ(world.activeScene().name(), "Kinds");
}

}  // namespace
}  // namespace content_test
