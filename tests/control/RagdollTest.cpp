/*
 * Checks that a lost level swaps a character for a posed, kicked copy of a ragdoll template, and
 * that preparing a level takes the copy away and shows the character again. The fixture builds
 * both bodies with the same four transforms, because rotations are copied by position in the walk
 * and not by name. Tests drive the swap through the game manager or its events and read the result
 * from the activator. Copies are destroyed at the end of a frame, so a test steps once after the
 * preparation before it looks for them.
 */
#include "control/ActivateRagdoll.h"
#include "control/RagdollActivator.h"
#include "control/RagdollBones.h"
#include "control/RagdollPose.h"
#include "mechanics/PlayWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/Log.h"
#include "presentation/CameraFollow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using game::RagdollActivator;

namespace {

// The dot product of two unit quaternions is the cosine of half the angle between them, so a size
// of 1 means no difference.
void ExpectSameRotation(Quat a, Quat b) {
    // q and -q are the same turn.
    EXPECT_NEAR(std::fabs(Quat::Dot(a, b)), 1, 1e-5f);
}

// Root, two limbs and a hand: four transforms in walk order Root, Arm, Hand, Leg.
GameObject& Body(testing_support::TestWorld& tw, const std::string& name, bool inactive,
                 bool withBodies) {
    GameObject& root = inactive ? tw.world().CreateInactiveObject(name) : tw.Create(name);
    // Hand hangs under Arm and is therefore walked before Leg; the character and the template must
    // keep this same shape, or a rotation would land on another limb.
    GameObject& arm = tw.Create("Arm", &root.transform());
    tw.Create("Hand", &arm.transform());
    tw.Create("Leg", &root.transform());
    if (withBodies) {
        auto& kick = root.AddComponent<game::RagdollBones>();
        // Only the root and the arm get bodies, so the kick has two bones to choose from while the
        // pose still covers four transforms.
        for (GameObject* o : {&root, &arm}) {
            o->AddComponent<SphereCollider>().SetRadius(0.2f);
            kick.bones.emplace_back(o->AddComponent<Rigidbody>());
        }
    }
    return root;
}

class RagdollTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game::RegisterTypes();  // the copy is made through the field tables
        character = &Body(play.tw, "Character", false, false);
        character->transform().SetPosition({3, 1, 20});
        character->transform().SetRotation(Quat::Euler(0, 90, 0));
        // Each limb gets a rotation of its own, so that a copy in the wrong order would show.
        character->transform().Find("Arm")->SetLocalRotation(Quat::Euler(40, 0, 10));
        character->transform().Find("Arm/Hand")->SetLocalRotation(Quat::Euler(0, 0, 70));
        character->transform().Find("Leg")->SetLocalRotation(Quat::Euler(-30, 0, 0));
        ragdoll = &Body(play.tw, "Ragdoll", true, true);
        ragdoll->transform().SetRotation(Quat::Euler(0, 90, 0));  // faces +x like the character
        activator = &play.tw.Add<RagdollActivator>("Activator");
        activator->Ragdoll = ragdoll;
        activator->sittingCharacter = character;
        play.tw.Step();
    }
    GameObject* character = nullptr;
    GameObject* ragdoll = nullptr;
    RagdollActivator* activator = nullptr;
    testing_support::PlayWorld play;
};

TEST_F(RagdollTest, ALostLevelSwapsTheCharacterForAPosedKickedCopy) {
    // The swap happens inside this call: the copy is read with no frame in between, which is also
    // why the unkicked bone still has a velocity of exactly zero.
    play.gm->LevelFinish(false);
    GameObject* copy = activator->ragdollCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, ragdoll);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_FALSE(character->activeSelf());
    EXPECT_EQ(copy->transform().position(), (Vec3{3, 1, 20}));
    EXPECT_EQ(ragdoll->transform().position(), (Vec3{3, 1, 20})) << "the template moved along";

    const std::vector<Quat> posed = game::CaptureRotations(character->transform());
    const std::vector<Quat> copied = game::CaptureRotations(copy->transform());
    ASSERT_EQ(posed.size(), 4u);
    ASSERT_EQ(copied.size(), 4u);
    for (size_t k = 0; k < posed.size(); ++k) {
        SCOPED_TRACE(k);
        ExpectSameRotation(copied[k], posed[k]);
    }

    // One of the two bones flies 25 up and 50 back from the way the ragdoll faces (+x).
    int kicked = 0;
    auto* bones = copy->GetComponent<game::RagdollBones>();
    ASSERT_NE(bones, nullptr);
    ASSERT_EQ(bones->bones.size(), 2u);
    for (const auto& bone : bones->bones) {
        ASSERT_TRUE(bone);
        // The copied list has to refer to the copy's own bodies; references left on the template
        // would kick that instead.
        EXPECT_NE(&bone->gameObject().transform().root(), &ragdoll->transform()) << "remapped";
        const Vec3 v = bone->velocity();
        // The ragdoll faces +x, so 50 back is −50 on x, with 25 up on y. The tolerance takes up
        // the rounding of the turned direction.
        if (Vec3::Distance(v, {-50, 25, 0}) < 1e-3f) {
            ++kicked;
        } else {
            EXPECT_EQ(v, Vec3::Zero());
        }
    }
    EXPECT_EQ(kicked, 1);
}

TEST_F(RagdollTest, PreparationRemovesTheCopyAndShowsTheCharacter) {
    game::GameManager::OnPrepareLevel.Raise();  // without a loss: nothing to remove
    EXPECT_TRUE(character->activeSelf());
    play.tw.Step();
    play.gm->LevelFinish(false);
    ASSERT_NE(activator->ragdollCopy(), nullptr);
    play.tw.Step(10);
    game::GameManager::OnPrepareLevel.Raise();
    game::GameManager::OnPrepareLevel.Raise();  // twice, as NextLevel does
    play.tw.Step();
    EXPECT_EQ(activator->ragdollCopy(), nullptr);
    EXPECT_TRUE(character->activeSelf());
    std::vector<GameObject*> left;
    // The copy bears the template's name, so one root of that name left over has to be the
    // template itself.
    for (const auto& scene : play.tw.world().scenes())
        for (GameObject* root : scene->roots())
            if (root->name() == "Ragdoll") left.push_back(root);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], ragdoll);
}

// After a loss the camera watches the body tumble (it falls forever here: no ground), never
// sinking below its lowest height; the preparation puts it back at its start for good, though the
// body lives until the end of that frame.
TEST_F(RagdollTest, TheCameraWatchesTheFallAboveTheLossAndGoesHomeAtThePreparation) {
    // Built inactive so that its fields and its place are set before the camera first wakes, and
    // the start it returns to is the one given here.
    GameObject& rig = play.tw.world().CreateInactiveObject("Rig");
    rig.transform().SetPosition({0, 6, -10});
    auto& follow = rig.AddComponent<game::CameraFollow>();
    follow.target = character->transform();
    follow.lerpSpeed = 6;
    follow.lossOffset = {0, 2, -8};
    follow.lossLowestY = 2.5f;
    rig.SetActive(true);
    play.tw.Step(30);

    play.gm->LevelFinish(false);
    ASSERT_NE(activator->ragdollCopy(), nullptr);
    // Eight seconds of falling put the body far below the floor of 2.5, so the height is held
    // there while z eases from −10 towards about 20 − 8 = 12.
    play.tw.Step(480);
    EXPECT_LT(activator->ragdollCopy()->transform().position().y, -20) << "the body fell";
    EXPECT_GT(rig.transform().position().z, 5) << "the camera eased after it";
    EXPECT_NEAR(rig.transform().position().y, 2.5f, 1e-3f) << "but stayed above the track";

    game::GameManager::OnPrepareLevel.Raise();
    // Frame 0 is checked before a step, so the camera must jump home within the event; the later
    // frames show that the dying body no longer draws it away.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(rig.transform().position(), (Vec3{0, 6, -10}));
        play.tw.Step();
    }
    EXPECT_EQ(activator->ragdollCopy(), nullptr);
}

TEST_F(RagdollTest, ASecondFailureBeforeAPreparationMakesASecondCopyAndBothGoAtIt) {
    const auto liveCopies = [&] {
        int n = 0;
        // Skips the template, which shares the name, and roots already marked for destruction.
        for (const auto& scene : play.tw.world().scenes())
            for (GameObject* root : scene->roots())
                n += root->name() == "Ragdoll" && root != ragdoll && !root->destroyPending();
        return n;
    };
    // Raised directly, because the manager's LevelFinish would ignore a second loss while the game
    // is over.
    game::GameManager::OnLevelFail.Raise();
    GameObject* first = activator->ragdollCopy();
    play.tw.Step(5);
    game::GameManager::OnLevelFail.Raise();
    GameObject* second = activator->ragdollCopy();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->activeInHierarchy());
    EXPECT_EQ(liveCopies(), 2);
    EXPECT_FALSE(character->activeSelf());

    game::GameManager::OnPrepareLevel.Raise();
    play.tw.Step();
    EXPECT_EQ(liveCopies(), 0) << "the first copy does not stay behind";
    EXPECT_TRUE(character->activeSelf());
}

TEST_F(RagdollTest, ARagdollThatDoesNotMatchTheCharacterIsReportedAndCopiedOnlyAsFarAsBothGo) {
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    GameObject& small = play.tw.world().CreateInactiveObject("Small");
    play.tw.Create("Only", &small.transform());
    auto& other = play.tw.Add<RagdollActivator>("Other");  // removes itself: one instance
    (void)other;
    activator->Ragdoll = small;
    RagdollActivator& checked = *activator;
    // A fresh activator checks at its first frame; this one is asked to directly.
    checked.onFirstFrame();
    Log::SetSink(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("RagdollActivator.Ragdoll"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("2 transforms"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("has 4"), std::string::npos) << errors[0];

    // A list shorter than the copy: the rest of the copy is left as it is.
    const Quat kept = Quat::Euler(0, 0, 33);
    small.transform().Find("Only")->SetLocalRotation(kept);
    // One rotation for two transforms: the root takes it and the child keeps its own. The child is
    // compared locally, since its world rotation turns with the root.
    game::ApplyRotations(small.transform(), {Quat::Euler(10, 0, 0)});
    ExpectSameRotation(small.transform().rotation(), Quat::Euler(10, 0, 0));
    ExpectSameRotation(small.transform().Find("Only")->localRotation(), kept);
}

// The spawner keeps a list of its copies rather than the last one, and a single preparation has to
// empty it.
TEST(ActivateRagdoll, ThreeSpawnedCopiesGoAtOnePreparation) {
    testing_support::PlayWorld play;
    auto& spawner = play.tw.Add<game::ActivateRagdoll>("Spawner");
    spawner.ragdoll = testing_support::MakeTemplate(
        "Doll", {{"name", "Doll"},
                 {"children", nlohmann::json::array({{{"name", "Arm"}}, {{"name", "Leg"}}})}});
    GameObject& source = play.tw.Create("Source");
    play.tw.Create("Arm", &source.transform()).transform().SetRotation(Quat::Euler(0, 0, 45));
    play.tw.Create("Leg", &source.transform());
    source.transform().SetPosition({1, 2, 3});
    play.tw.Step();
    for (int i = 0; i < 3; ++i) spawner.SpawnRagdoll(source.transform());
    EXPECT_FALSE(source.activeSelf());
    ASSERT_EQ(spawner.copies().size(), 3u);
    for (const auto& copy : spawner.copies()) {
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->activeInHierarchy());
        EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 3}));
        ExpectSameRotation(copy->transform().Find("Arm")->rotation(), Quat::Euler(0, 0, 45));
    }
    // Taken by value: the spawner empties its own list, and these references still tell whether
    // the objects themselves were destroyed.
    const auto copies = spawner.copies();
    game::GameManager::OnPrepareLevel.Raise();
    play.tw.Step();
    EXPECT_TRUE(spawner.copies().empty());
    for (const auto& copy : copies) EXPECT_FALSE(copy);
}

}  // namespace
