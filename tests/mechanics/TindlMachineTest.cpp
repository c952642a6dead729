/*
 * Checks the exchange between a machine, the player's stack and the pool of loose items. A contact
 * pays one item at once, then a drain pays one at the end of each frame; a payment lowers the
 * health and the stack together and spills an item if the pool has one. The tests call the contact
 * hooks directly, which lets them choose the frame in which a contact begins or ends. The drain
 * stops when the health is used up, the level ends or the contact ends, and these endings leave
 * different state behind.
 */
#include "mechanics/PlayWorld.h"
#include "mechanics/RandomSpherePoint.h"
#include "mechanics/SnakeWithRandomSphere.h"
#include "mechanics/StackManager.h"
#include "mechanics/TindlMachine.h"
#include "mechanics/TindlePool.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/WorldText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using game::TindlePool;
using game::TindlMachine;

namespace {

// This is a layer index: a Collision carries it as it is, while the machine's playerLayer is a
// mask with bit 8 set.
constexpr int kPlayer = 8;

// A machine at the origin, a stack over a trail of twenty items and a pool of loose items. The
// pool's bodies float so their velocities are the pool's.
class TindlMachineTest : public ::testing::Test {
  protected:
    void Build(int health, int stackCount, int poolSize = 100) {
        GameObject& poolObj = play.tw.world().CreateInactiveObject("Pool");
        pool = &poolObj.AddComponent<TindlePool>();
        pool->tindlePrefab = testing_support::MakeTemplate(
            "Tindle",
            {{"name", "Tindle"},
             {"components", {{{"type", "Rigidbody"}, {"fields", {{"useGravity", false}}}}}}});
        pool->poolSize = poolSize;
        poolObj.SetActive(true);

        GameObject& trail = play.tw.Create("Trail");
        auto& snake = trail.AddComponent<game::SnakeWithRandomSphere>();
        for (int i = 0; i < 20; ++i)
            snake._beans.emplace_back(
                &play.tw.Add<game::RandomSpherePoint>("Item", &trail.transform()));
        GameObject& player = play.tw.world().CreateInactiveObject("Player");
        stack = &player.AddComponent<game::StackManager>();
        stack->snake = &snake;
        stack->startStack = stackCount;
        player.SetActive(true);

        GameObject& m = play.tw.world().CreateInactiveObject("Machine");
        machine = &m.AddComponent<TindlMachine>();
        machine->health = health;
        machine->playerLayer.value = 1u << kPlayer;
        machine->healthText = &play.tw.Add<WorldText>("Health", &m.transform());
        GameObject& spawn = play.tw.Create("Spawn", &m.transform());
        // The spawn point is a child of the machine, so a bump that scales the machine also moves
        // it; its world position is (0, 2, 1) only at rest scale.
        spawn.transform().SetLocalPosition({0, 2, 1});
        machine->tindlSpawnPosition = &spawn.transform();
        m.SetActive(true);
        play.tw.Step();
        play.Play();
        game::GameManager::OnNextLevel.Raise();
    }
    Collision FromPlayer() {
        Collision c;
        c.layer = kPlayer;
        return c;
    }
    // The contact begins inside a frame's physics step, as it would in play.
    void BeginContact() {
        Collision c = FromPlayer();
        machine->onContactBegin(c);
    }
    void EndContact() {
        Collision c = FromPlayer();
        machine->onContactEnd(c);
    }
    // The queue holds idle and spilled items alike, so its size says nothing about spills; only
    // the active items count.
    int Spilled() const {
        int n = 0;
        for (const auto& item : pool->tindleQueue) n += item->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    std::string Label() const { return machine->healthText->text; }
    bool Shown() const { return machine->gameObject().activeSelf(); }

    testing_support::PlayWorld play;
    TindlePool* pool = nullptr;
    game::StackManager* stack = nullptr;
    TindlMachine* machine = nullptr;
};

}  // namespace

TEST_F(TindlMachineTest, PaysOnePerFrameUntilTheHealthIsUsedUp) {
    Build(3, 10);
    EXPECT_EQ(Label(), "3");
    BeginContact();  // first payment at once, second at the end of this frame
    EXPECT_EQ(machine->health, 2);
    EXPECT_EQ(stack->currentStackAmount, 9);
    play.tw.Step();
    EXPECT_EQ(machine->health, 1);
    play.tw.Step();
    EXPECT_EQ(machine->health, 0);
    EXPECT_EQ(stack->currentStackAmount, 7);
    EXPECT_EQ(Label(), "0");
    // Spawning puts an item at the back of the queue, so after three spills the first one is third
    // from the end.
    EXPECT_EQ(Spilled(), 3);
    // The first spill came before any bump, at the spawn point's rest position.
    EXPECT_EQ(pool->tindleQueue[pool->tindleQueue.size() - 3]->transform().position(),
              (Vec3{0, 2, 1}));
    EXPECT_TRUE(Shown());
    // The machine is hidden a frame after its last payment, so it is still seen with a health of 0
    // for one frame.
    play.tw.Step();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(play.fails, 0);
}

TEST_F(TindlMachineTest, AnEmptyStackLosesAndTheMachineStays) {
    Build(3, 2);
    // The contact takes the health from 3 to 2, and the end of the first frame takes it to 1 with
    // the last item of the stack, which loses the level. The two frames after that show that no
    // payment follows the loss.
    BeginContact();
    play.tw.Step(3);
    EXPECT_EQ(play.fails, 1);
    EXPECT_EQ(machine->health, 1);
    EXPECT_EQ(Label(), "1");
    EXPECT_TRUE(Shown());
    // The drain that stopped for the level end keeps its flag: a new contact starts nothing.
    play.Play();
    BeginContact();
    EXPECT_EQ(machine->health, 1);
    // Ending the contact clears the flag, so the next contact pays at once and takes the health
    // from 1 to 0.
    EndContact();
    BeginContact();
    EXPECT_EQ(machine->health, 0);
}

TEST_F(TindlMachineTest, AContactThatEndsStopsTheDrainAndANewOneResumes) {
    Build(5, 10);
    BeginContact();
    play.tw.Step();  // two payments: in the hook and at the end of the frame
    EndContact();
    // Three frames without contact leave the health at 5 - 2 = 3, and the next contact goes on
    // from there.
    play.tw.Step(3);
    EXPECT_EQ(machine->health, 3);
    EXPECT_EQ(stack->currentStackAmount, 8);
    EXPECT_FALSE(machine->isHitting());
    BeginContact();
    EXPECT_EQ(machine->health, 2);
    // Contacts from other layers change nothing.
    Collision other;
    other.layer = 0;
    // If this end were taken for the player's, the drain would stop at 2; instead the two frames
    // that follow use up the rest.
    machine->onContactEnd(other);
    play.tw.Step(2);
    EXPECT_EQ(machine->health, 0);
}

TEST_F(TindlMachineTest, AMachineWithNoHealthIsHiddenAtTheFirstContact) {
    Build(0, 5);
    // Zero health is handled inside the hook, before any payment: no frame has to pass, and the
    // stack keeps its 5 items.
    BeginContact();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(stack->currentStackAmount, 5);
    EXPECT_EQ(Spilled(), 0);
}

TEST_F(TindlMachineTest, PaymentsBumpTheMachineAndItComesBackToItsScale) {
    // Health and stack are both far larger than the few payments made here, so neither runs out
    // and hides the machine or ends the level during the bump.
    Build(20, 30);
    BeginContact();
    EXPECT_TRUE(machine->isBumping());
    play.tw.Step();
    EXPECT_GT(machine->transform().localScale().x, 1.0f);
    // With the contact over no new payment can start a bump, so eight frames are enough for the
    // last one to run out.
    EndContact();
    play.tw.Step(8);
    EXPECT_FALSE(machine->isBumping());
    EXPECT_EQ(machine->transform().localScale(), Vec3::One());
}

TEST_F(TindlMachineTest, ThePoolReusesItsOldestItemAndHidesThemAllOnPreparation) {
    Build(1, 1, 100);
    ASSERT_EQ(pool->tindleQueue.size(), 100u);
    const Ref<Rigidbody> first = pool->tindleQueue.front();
    // A hundred spawns use each item once and bring the first back to the front of the queue,
    // where it is next in line.
    for (int i = 0; i < 100; ++i) pool->SpawnTindle({0, 0, static_cast<float>(i)});
    EXPECT_EQ(Spilled(), 100);
    // The item is given a speed so that the check for zero below proves that reuse clears old
    // motion.
    first->SetVelocity({3, 3, 3});
    pool->SpawnTindle({7, 7, 7});  // the 101st takes back the first
    EXPECT_EQ(pool->tindleQueue.back(), first);
    EXPECT_EQ(first->transform().position(), (Vec3{7, 7, 7}));
    EXPECT_EQ(first->velocity(), Vec3::Zero());
    game::GameManager::OnPrepareLevel.Raise();
    EXPECT_EQ(Spilled(), 0);
    // Preparation hides the items but keeps their order, so the latest one is still at the back.
    EXPECT_EQ(pool->tindleQueue.back(), first);
}

TEST_F(TindlMachineTest, AnEmptyPoolSpillsNothingAndTheDrainGoesOn) {
    Build(2, 10, 0);
    // With a pool size of 0 there is no item to take, yet both payments go through: health 2 to 0,
    // stack 10 to 8.
    BeginContact();
    play.tw.Step();
    EXPECT_EQ(machine->health, 0);
    EXPECT_EQ(stack->currentStackAmount, 8);
    EXPECT_TRUE(pool->tindleQueue.empty());
}
