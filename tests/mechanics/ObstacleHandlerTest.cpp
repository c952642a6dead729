/*
 * Checks what a contact does to the character by layer: an obstacle gives a hit with event,
 * haptic, effect and knock-back, and a fail layer loses the level. The fixture puts the handler on
 * a body with an effect pool and then enters play. Touch passes it a contact that carries nothing
 * but a layer. Hits are read from a global counter, losses from the play world.
 */
#include "flow/ParticlePool.h"
#include "mechanics/ObstacleHandler.h"
#include "mechanics/PlayWorld.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/services/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using game::ObstacleHandler;

namespace {

constexpr int kObstacle = 9;
constexpr int kFail = 11;
// Set in both masks, so one contact is an obstacle and a failure at once.
constexpr int kBoth = 12;

// A global because the event is given a plain function; it outlives a test and is cleared in
// SetUp.
int g_hits = 0;
void CountHit() {
    ++g_hits;
}

class ObstacleHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_hits = 0;
        GameObject& effects = play.tw.world().CreateInactiveObject("Effects");
        pool = &effects.AddComponent<game::ParticlePool>();
        pool->obstaParticle = testing_support::MakeTemplate(
            "ObstaHit", {{"name", "ObstaHit"}, {"components", {{{"type", "ParticleEmitter"}}}}});
        effects.SetActive(true);

        GameObject& player = play.tw.Create("Player");
        player.transform().SetPosition({1, 2, 3});
        body = &player.AddComponent<Rigidbody>();
        // Gravity would alter the velocity that the knock-back check compares exactly.
        body->SetUseGravity(false);
        handler = &player.AddComponent<ObstacleHandler>();
        handler->obstacleLayer.value = 1u << kObstacle | 1u << kBoth;
        handler->failLayer.value = 1u << kFail | 1u << kBoth;
        handler->hitForce = {0, 3, -5};
        ObstacleHandler::OnHitObstacle.Add(&CountHit);
        play.tw.Step();
        play.Play();
    }
    void Touch(int layer) {
        Collision c;
        c.layer = layer;
        handler->onContactBegin(c);
    }
    int ObstaEffects() const {
        int n = 0;
        // Summed over the whole pool, so it does not matter which emitter was used.
        for (const auto& e : pool->obstaPool) n += e->playCount();
        return n;
    }

    testing_support::PlayWorld play;
    game::ParticlePool* pool = nullptr;
    Rigidbody* body = nullptr;
    ObstacleHandler* handler = nullptr;
};

}  // namespace

// On the shared layer the hit has to come before the loss: once the level is over an obstacle has
// no effect, so the other order would give 0 hits.
TEST_F(ObstacleHandlerTest, ObstacleAndFailLayersActOnTheirOwnAndTogether) {
    struct Case {
        const char* what;
        int layer;
        bool gameOver;
        int hits;  // event, haptic, knock-back and effect alike
        int fails;
    };
    const std::vector<Case> cases = {
        {"obstacle", kObstacle, false, 1, 0},
        {"fail layer", kFail, false, 0, 1},
        {"both: a full hit, then the loss", kBoth, false, 1, 1},
        {"obstacle after the level ended", kObstacle, true, 0, 0},
        {"fail layer after the level ended", kFail, true, 0, 0},
        {"neither", 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        play.fails = 0;
        g_hits = 0;
        // Clears the loss of the case before and moves the clock past the refusal time. It comes
        // before SetGameOver, which it would otherwise undo.
        play.Play();
        play.gm->SetGameOver(c.gameOver);
        body->SetVelocity({0, 0, 7});
        // Haptic and effect counts run on through all cases, so differences are compared.
        const int haptics = Haptics::playedCount();
        const int effects = ObstaEffects();
        Touch(c.layer);
        EXPECT_EQ(g_hits, c.hits) << c.what;
        EXPECT_EQ(Haptics::playedCount() - haptics, c.hits) << c.what;
        EXPECT_EQ(ObstaEffects() - effects, c.hits) << c.what;
        // The force replaces the velocity: z goes from 7 to -5, where adding would leave 2.
        EXPECT_EQ(body->velocity(), c.hits ? handler->hitForce : (Vec3{0, 0, 7})) << c.what;
        EXPECT_EQ(play.fails, c.fails) << c.what;
    }
}

TEST_F(ObstacleHandlerTest, EveryNewContactIsAFullHitAtTheCharacter) {
    Touch(kObstacle);
    // No time passes between the two, so there is no pause between hits.
    Touch(kObstacle);
    EXPECT_EQ(g_hits, 2);
    // The emitter used last is at the back of the pool.
    EXPECT_EQ(pool->obstaPool.back()->transform().position(), (Vec3{1, 2, 3}));
    Collision stay;
    stay.layer = kObstacle;
    handler->onContactStay(stay);
    EXPECT_EQ(g_hits, 2);
}

TEST_F(ObstacleHandlerTest, PreparationTurnsTheModelsBackOn) {
    GameObject& model = play.tw.Create("Character", &handler->transform());
    GameObject& bike = play.tw.Create("Bike", &handler->transform());
    handler->character = &model.transform();
    handler->bike = &bike.transform();
    model.SetActive(false);
    bike.SetActive(false);
    // Raised by hand, so no level has to be loaded. The handler sits on the parent, which stays
    // active while the models are off.
    game::GameManager::OnPrepareLevel.Raise();
    EXPECT_TRUE(model.activeSelf());
    EXPECT_TRUE(bike.activeSelf());
}
