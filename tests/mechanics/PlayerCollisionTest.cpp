/*
 * Checks how the character's collisions cost stack items or finish the level, and how the fail
 * trigger and the finish line respond to an overlap. Both fixtures build their objects in a play
 * world, run a frame and then enter play, and the tests call the contact and overlap handlers by
 * hand. In the first one an item lost from the stack also shows up as an active body from the
 * pool, so the loss can be checked from both sides. The second shares a character, a trigger and a
 * finish line.
 */
#include "game/GameTypes.h"
#include "mechanics/LevelFailTrigger.h"
#include "mechanics/Meta.h"
#include "mechanics/PlayWorld.h"
#include "mechanics/PlayerCollision.h"
#include "mechanics/StackManager.h"
#include "mechanics/TindlePool.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ProjectSettings.h"
#include "platform/content/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "presentation/BtnPulse.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr int kPlayer = 8, kCrash = 9, kFinish = 12;

// The character with its collision handling, a stack, an item pool of 10 and a wall to touch.
class PlayerCollisionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& tw = pw.tw;
        game::RegisterTypes();
        GameObject& poolObject = tw.world().CreateInactiveObject("Pool");
        pool = &poolObject.AddComponent<game::TindlePool>();
        pool->poolSize = 10;
        // Without gravity a spilled item stays where it was put, so Spilled can compare its
        // position exactly even many frames later.
        const nlohmann::json item = {
            {"root",
             {{"name", "Item"},
              {"components", {{{"type", "Rigidbody"}, {"fields", {{"useGravity", false}}}}}}}}};
        pool->tindlePrefab =
            AssetRef<Template>(Template::FromDocument(db, "templates/Item.json", item));
        poolObject.SetActive(true);
        stack = &tw.Add<game::StackManager>("Stack");
        GameObject& c = tw.Create("Character");
        c.SetLayer(kPlayer);
        c.transform().SetPosition({0, 1, 7});
        collision = &c.AddComponent<game::PlayerCollision>();
        collision->stackDownLayer = LayerMask{1u << kCrash};
        collision->metaLayer = LayerMask{1u << kFinish};
        GameObject& w = tw.Create("Wall");
        // Far from the character, so physics makes no contacts of its own.
        w.transform().SetPosition({0, 0, 100});
        wall = &w.AddComponent<BoxCollider>();
        tw.Step();
        pw.Play();
    }

    Collision Touch(int layer) {
        // Contacts carry the layer themselves, while overlaps pass just the collider, so the
        // wall's object needs it too. The one wall is reused: a new call also changes the object
        // that earlier results point to.
        wall->gameObject().SetLayer(layer);
        Collision touch;
        touch.collider = wall;
        touch.gameObject = &wall->gameObject();
        touch.layer = layer;
        return touch;
    }
    int Spilled() const {
        int n = 0;
        for (const Ref<Rigidbody>& item : pool->tindleQueue) {
            // Items still waiting in the pool are inactive, so the active ones are those spilled.
            if (!item->gameObject().activeSelf()) continue;
            ++n;
            EXPECT_EQ(item->transform().position(), (Vec3{0, 1, 7})) << "spilled at the character";
        }
        return n;
    }

    testing_support::PlayWorld pw;
    AssetDatabase db{".", ProjectSettings{}};
    game::TindlePool* pool = nullptr;
    game::StackManager* stack = nullptr;
    game::PlayerCollision* collision = nullptr;
    BoxCollider* wall = nullptr;
};

TEST_F(PlayerCollisionTest, ACrashCostsAnItemAtOnceThenEveryFifthOfASecondWhileItLasts) {
    stack->currentStackAmount = 20;
    Collision touch = Touch(kCrash);
    collision->onContactBegin(touch);
    EXPECT_EQ(stack->currentStackAmount, 19);
    EXPECT_EQ(Spilled(), 1);
    // A stay event in every physics step for one second: the first passes at once, the
    // next ones at least 0.2 s apart.
    std::vector<int> lostAt;
    for (int frame = 1; frame <= 60; ++frame) {
        pw.tw.Step();
        const int before = stack->currentStackAmount;
        collision->onContactStay(touch);
        if (stack->currentStackAmount < before) lostAt.push_back(frame);
    }
    // The first contact does not start the timer, so frame 1 already costs an item. After that 0.2
    // s is 12 frames at 60 a second: 1, 13, 25 and so on.
    EXPECT_EQ(lostAt, (std::vector<int>{1, 13, 25, 37, 49}));
    // One from the first contact and five from the stays, within the pool of 10.
    EXPECT_EQ(Spilled(), 6);
}

TEST_F(PlayerCollisionTest, OverlapStaysShareTheOneTimer) {
    stack->currentStackAmount = 20;
    Collision touch = Touch(kCrash);
    pw.tw.Step();
    collision->onContactStay(touch);
    // Same frame as the contact stay, so the shared timer refuses it.
    collision->onOverlapStay(*wall);
    EXPECT_EQ(stack->currentStackAmount, 19);
    // 13 frames are about 0.22 s, just over the interval. The order is now reversed, so that each
    // kind of stay is seen to block the other.
    pw.tw.Step(13);
    collision->onOverlapStay(*wall);
    collision->onContactStay(touch);
    EXPECT_EQ(stack->currentStackAmount, 18);
}

TEST_F(PlayerCollisionTest, ACrashWithOneItemLeftSpillsItAndLoses) {
    stack->currentStackAmount = 1;
    collision->onOverlapBegin(*wall);  // layer 0: nothing
    EXPECT_EQ(stack->currentStackAmount, 1);
    Collision touch = Touch(kCrash);
    collision->onContactBegin(touch);
    EXPECT_EQ(stack->currentStackAmount, 0);
    EXPECT_EQ(Spilled(), 1);
    EXPECT_EQ(pw.fails, 1);
    // After the loss a crash still spills, but the level is not finished again; nor won.
    collision->onContactBegin(touch);
    Collision finish = Touch(kFinish);
    collision->onContactBegin(finish);
    // The stack was already at 0, but the second crash still takes an item from the pool.
    EXPECT_EQ(Spilled(), 2);
    EXPECT_EQ(pw.fails, 1);
    EXPECT_EQ(pw.wins, 0);
}

TEST_F(PlayerCollisionTest, AnObjectOnBothLayersOnlyWins) {
    stack->currentStackAmount = 5;
    // The finish layer now matches both masks; the finish has to be handled first and end there,
    // or the stack would drop to 4.
    collision->stackDownLayer.value |= 1u << kFinish;
    collision->onOverlapBegin(*Touch(kFinish).collider);
    EXPECT_EQ(pw.wins, 1);
    EXPECT_EQ(stack->currentStackAmount, 5);
    EXPECT_EQ(Spilled(), 0);
}

class TriggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject& c = pw.tw.Create("Character");
        c.SetLayer(kPlayer);
        character = &c.AddComponent<BoxCollider>();
        pulse = &c.AddComponent<game::BtnPulse>();
        // Off at first, so that finding it on shows the trigger did it.
        pulse->SetEnabled(false);
        trigger = &pw.tw.Add<game::LevelFailTrigger>("Trigger");
        trigger->collisionLayer = LayerMask::Of(kPlayer);
        GameObject& m = pw.tw.Create("Finish");
        meta = &m.AddComponent<game::Meta>();
        meta->layer = LayerMask::Of(kPlayer);
        for (int i = 0; i < 2; ++i)
            meta->particles.push_back(pw.tw.Add<ParticleEmitter>("Burst", &m.transform()));
        pw.tw.Step();
        pw.Play();
    }
    testing_support::PlayWorld pw;
    BoxCollider* character = nullptr;
    game::BtnPulse* pulse = nullptr;
    game::LevelFailTrigger* trigger = nullptr;
    game::Meta* meta = nullptr;
};

TEST_F(TriggerTest, AFailZoneLosesAndAPulseTriggerStartsThePulse) {
    struct Case {
        bool fail;
        int layer;
        int fails;
        // The pulse starts only for a trigger without the fail flag; on a foreign layer neither
        // happens.
        bool pulsing;
    };
    for (const Case c :
         {Case{true, kPlayer, 1, false}, Case{false, kPlayer, 0, true}, Case{true, 0, 0, false}}) {
        // Ends the game over left by the losing case, which would make the trigger ignore the
        // cases after it.
        pw.Play();
        pw.fails = 0;
        pulse->SetEnabled(false);
        character->gameObject().SetLayer(c.layer);
        trigger->fail = c.fail;
        trigger->onOverlapBegin(*character);
        EXPECT_EQ(pw.fails, c.fails) << c.fail << " " << c.layer;
        EXPECT_EQ(pulse->enabled(), c.pulsing) << c.fail << " " << c.layer;
        EXPECT_EQ(pw.gm->gameOver(), c.fails > 0);
    }
}

TEST_F(TriggerTest, TriggersDoNothingOnceTheLevelIsOver) {
    pw.gm->SetGameOver(true);
    // Both modes are tried, since each has to respect the end of the level.
    trigger->fail = true;
    trigger->onOverlapBegin(*character);
    trigger->fail = false;
    trigger->onOverlapBegin(*character);
    EXPECT_EQ(pw.fails, 0);
    EXPECT_FALSE(pulse->enabled());
}

TEST_F(TriggerTest, TheFinishLinePlaysItsEffectsAndWinsOnlyOnTheFirstCrossing) {
    meta->onOverlapBegin(*character);
    meta->onOverlapBegin(*character);
    EXPECT_EQ(pw.wins, 1);
    // The second crossing neither wins again nor replays the effects.
    for (const Ref<ParticleEmitter>& p : meta->particles) EXPECT_EQ(p->playCount(), 1);
}

TEST_F(TriggerTest, AFinishLineCrossedAfterALossPlaysButDoesNotWin) {
    // Ends the level as a loss, which blocks the win but not the finish line's effects.
    pw.gm->LevelFinish(false);
    meta->onOverlapBegin(*character);
    EXPECT_EQ(pw.wins, 0);
    EXPECT_EQ(meta->particles[0]->playCount(), 1);
}

}  // namespace
