// What each reaction responds to (the "Player" tag or a layer mask) and how often: the
// light bulbs and the multiplier that only rises, the animation trigger, hiding, the objects
// revealed once per life, the bodies knocked loose once, and the coins picked up.

#include "control/Dismount.h"
#include "control/EnableOnTrigger.h"
#include "control/LightBulbColor.h"
#include "control/MoveOnTriggerEnter.h"
#include "control/NotKinematicOnCollision.h"
#include "control/RemoveOnTriggerEnter.h"
#include "flow/SoundManager.h"
#include "mechanics/CoinPickup.h"
#include "mechanics/PlayWorld.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

// The character (tagged "Player", on layer 8) and a stranger, as colliders that enter.
struct Visitors {
    // Both share layer 8, so only the tag tells them apart; a test about layers has to move the
    // stranger to another one.
    explicit Visitors(testing_support::TestWorld& tw) {
        GameObject& p = tw.Create("Character");
        p.SetTag("Player");
        p.SetLayer(8);
        player = &p.AddComponent<BoxCollider>();
        GameObject& s = tw.Create("Stranger");
        s.SetLayer(8);
        stranger = &s.AddComponent<BoxCollider>();
    }
    Collider* player = nullptr;
    Collider* stranger = nullptr;
};

// Each call makes a new Material, so tests can tell materials apart by address, whatever their
// colour.
AssetRef<Material> MaterialOf(Rgba color) {
    auto m = std::make_shared<Material>();
    m->color = color;
    return AssetRef<Material>(m);
}

class LightBulbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        row = &pw.tw.Add<game::LightBulbColor>("Bulbs");
        // The height of 3 is what the exits at y = 5 and y = 1 are measured against later.
        row->transform().SetPosition({0, 3, 10});
        for (int i = 0; i < 3; ++i) {
            auto& r = pw.tw.Add<MeshRenderer>("Bulb");
            // Assigned before the first Step, because the row has to give this same asset back
            // when it goes dark.
            r.sharedMaterial = dark;
            row->m_lightbulbMesh.push_back(r);
        }
        effect = &pw.tw.Add<ParticleEmitter>("Sparkle");
        row->ps.push_back(*effect);
        row->m_lightMat = lit;
        pw.tw.Step();
    }
    // Compares the material's address for each bulb, so a single unlit bulb makes the whole row
    // count as not lit.
    bool Lit() const {
        for (const auto& bulb : row->m_lightbulbMesh)
            if (bulb->sharedMaterial.get() != lit.get()) return false;
        return true;
    }
    testing_support::PlayWorld pw;
    // Declared after pw because members are initialised in that order and the visitors are created
    // in its world.
    Visitors who{pw.tw};
    AssetRef<Material> dark = MaterialOf(Rgba{0.2f, 0.2f, 0.2f, 1});
    AssetRef<Material> lit = MaterialOf(Rgba{1, 0.9f, 0.3f, 1});
    game::LightBulbColor* row = nullptr;
    ParticleEmitter* effect = nullptr;
};

TEST_F(LightBulbTest, RaisesTheMultiplierToTheRowsValueButNeverLowersIt) {
    struct Row {
        int amount, before, after;
    };
    // The result is the larger of the two values: 3 over 5 stays 5, 3 over 2 becomes 3, and -4
    // over 0 stays 0.
    for (const Row r : {Row{3, 5, 5}, Row{3, 2, 3}, Row{3, 3, 3}, Row{0, 2, 2}, Row{-4, 0, 0}}) {
        pw.gm->lvlMultiplier = r.before;
        row->multiplyAmount = r.amount;
        // The handlers are called directly, so no physics step is needed and the colliders'
        // positions do not cause entries of their own.
        row->onOverlapBegin(*who.player);
        EXPECT_EQ(pw.gm->lvlMultiplier, r.after) << r.amount << " over " << r.before;
        EXPECT_TRUE(Lit()) << "the bulbs light in every case";
    }
}

TEST_F(LightBulbTest, GoesDarkWhenLeftBelowAndStaysLitWhenLeftAbove) {
    row->multiplyAmount = 4;
    // The stranger is on the character's layer, so it can only be turned away by its missing tag.
    row->onOverlapBegin(*who.stranger);
    EXPECT_FALSE(Lit());
    EXPECT_EQ(pw.gm->lvlMultiplier, 0) << "only the character counts";
    EXPECT_EQ(effect->playCount(), 0);

    row->onOverlapBegin(*who.player);
    EXPECT_TRUE(Lit());
    EXPECT_EQ(effect->playCount(), 1);
    // Two units above the row at y = 3: the bulbs stay lit and the effect does not play again.
    who.player->transform().SetPosition({0, 5, 10});
    row->onOverlapEnd(*who.player);
    EXPECT_TRUE(Lit());
    EXPECT_EQ(effect->playCount(), 1);
    who.player->transform().SetPosition({0, 1, 10});
    // The row is lit and the character already stands below it, but an exit by someone else must
    // not darken it.
    row->onOverlapEnd(*who.stranger);
    EXPECT_TRUE(Lit());
    row->onOverlapEnd(*who.player);
    EXPECT_FALSE(Lit());
    EXPECT_EQ(row->m_lightbulbMesh[0]->sharedMaterial.get(), dark.get());
    // One play for the entry and one for going dark; the exit above added none.
    EXPECT_EQ(effect->playCount(), 2);
}

TEST(TriggerReactions, EnableAndRemoveReactToTheirLayersOnEveryEntry) {
    testing_support::TestWorld tw;
    Visitors who(tw);
    // These two components filter by layer mask, so the stranger has to leave layer 8 to be
    // refused.
    who.stranger->gameObject().SetLayer(3);
    auto& animator = tw.Add<Animator>("Door");
    auto& enable = tw.Add<game::EnableOnTrigger>("Switch");
    enable.animator = animator;
    enable.playerLayer = LayerMask::Of(8);
    auto& remove = tw.Add<game::RemoveOnTriggerEnter>("Curtain");
    remove.collisionLayer = LayerMask::Of(8);

    enable.onOverlapBegin(*who.stranger);
    remove.onOverlapBegin(*who.stranger);
    EXPECT_FALSE(animator.GetTrigger("activate"));
    EXPECT_TRUE(remove.gameObject().activeSelf());

    // The character by its layer, whatever its tag.
    who.player->gameObject().SetTag("Untagged");
    enable.onOverlapBegin(*who.player);
    EXPECT_TRUE(animator.GetTrigger("activate"));
    // Cleared by hand, so that the next true can only come from the second entry.
    animator.ResetTrigger("activate");
    enable.onOverlapBegin(*who.player);
    EXPECT_TRUE(animator.GetTrigger("activate")) << "every entry fires again";
    remove.onOverlapBegin(*who.player);
    EXPECT_FALSE(remove.gameObject().activeSelf());
}

TEST(MoveOnTriggerEnter, RevealsItsObjectsOnceAndGlidesEachToItsTarget) {
    testing_support::TestWorld tw;
    Visitors who(tw);
    auto& reveal = tw.Add<game::MoveOnTriggerEnter>("Chest");
    Transform* objects[2];
    Transform* targets[2];
    for (int i = 0; i < 2; ++i) {
        objects[i] = &tw.Create("Coin").transform();
        targets[i] = &tw.Create("Spot").transform();
        // The targets lie at x = -2 and x = 2, so the two objects glide to different places and a
        // mixed-up pairing would show.
        targets[i]->SetPosition({static_cast<float>(4 * i - 2), 1, 6});
        reveal.m_objects.push_back(*objects[i]);
        reveal.targets.push_back(*targets[i]);
    }
    // The objects are created active; it takes this first frame for the component to hide them.
    tw.Step();
    EXPECT_FALSE(objects[0]->gameObject().activeSelf());
    EXPECT_FALSE(objects[1]->gameObject().activeSelf());

    reveal.onOverlapBegin(*who.stranger);
    EXPECT_FALSE(reveal.hasStarted());
    reveal.onOverlapBegin(*who.player);
    EXPECT_TRUE(objects[0]->gameObject().activeSelf());
    EXPECT_TRUE(objects[1]->gameObject().activeSelf());
    // The first step happens at once: a sixth of the way at 60 frames per second.
    EXPECT_NEAR(objects[1]->position().x, 2.0f / 6, 1e-4f);
    tw.Step(60);
    // Each gap starts at sqrt(4 + 1 + 36), about 6.4. Covering a sixth of the remaining way per
    // frame leaves about 0.29 after 17 steps, while all 60 frames would leave next to nothing, so
    // the lower bound shows that the glide ends early.
    for (int i = 0; i < 2; ++i) {
        const float gap = Vec3::Distance(objects[i]->position(), targets[i]->position());
        EXPECT_LE(gap, 0.32f);
        EXPECT_GT(gap, 0.2f) << "it stops as soon as it is close enough";
    }

    // A second entry does nothing, even with the objects moved away.
    objects[0]->SetPosition({0, 0, 0});
    reveal.onOverlapBegin(*who.player);
    // Ten frames are enough to expose a glide that is still running or has started again.
    tw.Step(10);
    EXPECT_EQ(objects[0]->position(), Vec3::Zero());
}

TEST(NotKinematicOnCollision, KnocksTheBodiesLooseOnceWithOneHitFeedback) {
    testing_support::PlayWorld pw;
    auto& sound = pw.tw.Add<game::SoundManager>("Sound");
    auto& hitSound = pw.tw.Add<AudioSource>("Hit");
    sound.hitObstaSound = hitSound;
    GameObject& wall = pw.tw.Create("Wall");
    auto& dismount = wall.AddComponent<game::Dismount>();
    auto& trigger = wall.AddComponent<game::NotKinematicOnCollision>();
    trigger.collisionLayer = LayerMask::Of(8);
    trigger.dismount = dismount;
    Rigidbody* bricks[2];
    for (Rigidbody*& brick : bricks) {
        GameObject& b = pw.tw.Create("Brick", &wall.transform());
        b.AddComponent<BoxCollider>();
        brick = &b.AddComponent<Rigidbody>();
        // The bricks begin kinematic, so a false isKinematic later can only come from the
        // Dismount.
        brick->SetKinematic(true);
        dismount.otherObjects.push_back(*brick);
    }
    pw.tw.Step();

    Collision hit;
    // Layer 3 is outside the mask, so this contact must leave both bricks and the Dismount alone.
    hit.layer = 3;
    trigger.onContactBegin(hit);
    EXPECT_TRUE(bricks[0]->isKinematic());

    hit.layer = 8;
    trigger.onContactBegin(hit);
    trigger.onContactBegin(hit);  // the same frame: the Dismount is not gone yet
    EXPECT_FALSE(bricks[0]->isKinematic());
    EXPECT_FALSE(bricks[1]->isKinematic());
    // Two accepted contacts and two bricks still give a single sound.
    EXPECT_EQ(hitSound.playCount(), 1);
    pw.tw.Step();
    // The reference turns false once its target is destroyed, which has happened by the end of the
    // stepped frame.
    EXPECT_FALSE(trigger.dismount) << "the Dismount removed itself";

    // Made kinematic again so that a second release would be visible; without its Dismount the
    // trigger must do nothing.
    bricks[0]->SetKinematic(true);
    // Without this jump in time the throttle alone could keep the count at 1 and hide a repeated
    // hit.
    pw.tw.clock().time += 1;  // past the sound's half-second throttle
    trigger.onContactBegin(hit);
    EXPECT_TRUE(bricks[0]->isKinematic());
    EXPECT_EQ(hitSound.playCount(), 1);
}

TEST(CoinPickup, CreditsItsCoinsOnceToThePlayingCharacter) {
    testing_support::PlayWorld pw;
    Visitors who(pw.tw);
    auto& coin = pw.tw.Add<game::CoinPickup>("Coin");
    coin.amount = 2;
    coin.onOverlapBegin(*who.stranger);
    EXPECT_TRUE(coin.gameObject().activeSelf());
    pw.gm->SetGameOver(true);
    // A refused entry has to leave the coin active, because the same coin is collected further
    // down once play resumes.
    coin.onOverlapBegin(*who.player);
    EXPECT_TRUE(coin.gameObject().activeSelf()) << "no level runs";
    pw.gm->SetGameOver(false);
    coin.onOverlapBegin(*who.player);
    // The coin is already hidden here, yet the handler can still be called; the total must be 2
    // and not 4.
    coin.onOverlapBegin(*who.player);
    EXPECT_FALSE(coin.gameObject().activeSelf());
    EXPECT_EQ(pw.gm->currentLevelCoins(), 2);
}

}  // namespace
