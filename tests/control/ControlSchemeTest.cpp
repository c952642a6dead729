// A walking level shows the walker of the input used last, rests the scene's own player and
// points the camera at the walker, also while a rebuilt level overlaps the old one.

#include "control/ControlScheme.h"
#include "platform/input/KeyCode.h"
#include "platform/render/CameraRig.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Level {
    Level(testing_support::TestWorld& tw, const char* name) {
        GameObject& root = tw.world().CreateInactiveObject(name);
        keys = &tw.Create("Walker", &root.transform());
        touch = &tw.Create("StickWalker", &root.transform());
        touch->SetActive(false);
        scheme = &root.AddComponent<game::ControlScheme>();
        scheme->keyboardCharacter = *keys;
        scheme->touchCharacter = *touch;
        self = &root;
    }
    GameObject* self;
    GameObject* keys;
    GameObject* touch;
    game::ControlScheme* scheme;
};

class ControlSchemeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        player = &tw.Create("Player");
        GameObject& camera = tw.Create("Camera");
        camera.SetTag("MainCamera");
        rig = &camera.AddComponent<CameraRig>();
        rig->target = player->transform();
    }
    testing_support::TestWorld tw;
    GameObject* player = nullptr;
    CameraRig* rig = nullptr;
};

TEST_F(ControlSchemeTest, ShowsTheWalkerOfTheLastInputWhereTheOtherStood) {
    Level level(tw, "Walk");
    level.self->SetActive(true);
    EXPECT_TRUE(level.keys->activeSelf());
    EXPECT_FALSE(level.touch->activeSelf());
    EXPECT_FALSE(player->activeSelf());
    EXPECT_EQ(rig->target.get(), &level.keys->transform());
    EXPECT_FALSE(rig->manualUpdate);

    level.keys->transform().SetPosition({3, 1, 7});
    tw.world().input().QueueStick({0, 1});
    tw.Step();
    EXPECT_TRUE(level.touch->activeSelf());
    EXPECT_FALSE(level.keys->activeSelf());
    EXPECT_EQ(level.touch->transform().position(), (Vec3{3, 1, 7}));
    EXPECT_EQ(rig->target.get(), &level.touch->transform());

    // Keys while the stick is still pushed change nothing; once it is let go, they do.
    tw.KeyDown(KeyCode::LeftArrow);
    tw.Step();
    EXPECT_TRUE(level.touch->activeSelf());
    tw.world().input().QueueStick({0, 0});
    tw.Step();
    EXPECT_TRUE(level.keys->activeSelf());
    EXPECT_FALSE(level.touch->activeSelf());
}

TEST_F(ControlSchemeTest, AnOverlappingRebuildKeepsThePlayerRestingUntilTheLastLevelGoes) {
    Level first(tw, "Walk");
    first.self->SetActive(true);
    Level second(tw, "Walk");
    second.self->SetActive(true);  // built before the first is destroyed
    tw.world().Destroy(*first.self);
    tw.Step();
    EXPECT_FALSE(player->activeSelf());
    EXPECT_EQ(rig->target.get(), &second.keys->transform()) << "the camera stays on the walker";

    tw.world().Destroy(*second.self);
    tw.Step();
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(rig->target.get(), &player->transform());
    EXPECT_TRUE(rig->manualUpdate);
}

}  // namespace
