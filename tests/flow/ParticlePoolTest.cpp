/*
 * Checks a pool that plays three kinds of particle effect from fixed queues of reusable emitters.
 * The fixture builds one pool inside a test world, and the tests call its effect methods, then
 * read play counts and positions straight from the queues. Two kinds may play any number of times
 * in a frame, while hit impacts are limited by the world's clock. The last test covers the single
 * shared instance when another pool appears.
 */
#include "flow/ParticlePool.h"
#include "mechanics/PlayWorld.h"
#include "platform/core/World.h"
#include "platform/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;
using game::ParticlePool;

namespace {

class ParticlePoolTest : public ::testing::Test {
  protected:
    void SetUp() override { pool = MakePool("Pool"); }
    ParticlePool* MakePool(const char* name) {
        // The object stays inactive until its three templates are set, because the tests expect
        // full queues right after activation, with no frame stepped.
        GameObject& obj = tw.world().CreateInactiveObject(name);
        ParticlePool& p = obj.AddComponent<ParticlePool>();
        p.hoopParticle = Emitter("Hoop");
        p.hitImpact = Emitter("Impact");
        p.obstaParticle = Emitter("Obsta");
        obj.SetActive(true);
        return &p;
    }
    static AssetRef<Template> Emitter(const char* name) {
        return testing_support::MakeTemplate(
            name, {{"name", name}, {"components", {{{"type", "ParticleEmitter"}}}}});
    }
    static int Plays(const ParticlePool::EmitterQueue& q) {
        int n = 0;
        for (const auto& e : q) n += e->playCount();
        return n;
    }

    testing_support::TestWorld tw;
    ParticlePool* pool = nullptr;
};

}  // namespace

TEST_F(ParticlePoolTest, MakesTenEmittersPerEffectUnderItself) {
    for (const auto* q : {&pool->hoopPool, &pool->hitImpactPool, &pool->obstaPool}) {
        ASSERT_EQ(q->size(), 10u);
        for (const auto& e : *q) EXPECT_EQ(e->transform().parent(), &pool->transform());
    }
    EXPECT_EQ(ParticlePool::Instance, pool);
}

TEST_F(ParticlePoolTest, EffectsRotateThroughTheirOwnPoolUnthrottled) {
    // Held by reference because each effect moves the emitter it used to the back, so front() soon
    // names another one.
    const Ref<ParticleEmitter> first = pool->hoopPool.front();
    std::set<ParticleEmitter*> used;
    for (int i = 0; i < 10; ++i) {
        pool->Hoop({static_cast<float>(i), 0, 0});
        used.insert(pool->hoopPool.back().get());
    }
    EXPECT_EQ(used.size(), 10u);  // ten in one frame: ten different emitters
    EXPECT_EQ(first->playCount(), 1);
    pool->Hoop({0, 5, 7});
    EXPECT_EQ(first->playCount(), 2);  // the eleventh restarts the first
    EXPECT_EQ(first->transform().position(), (Vec3{0, 5, 7}));
    EXPECT_EQ(Plays(pool->obstaPool), 0);
    EXPECT_EQ(Plays(pool->hitImpactPool), 0);
    pool->ObstaHit({1, 2, 3});
    EXPECT_EQ(pool->obstaPool.back()->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(Plays(pool->obstaPool), 1);
}

TEST_F(ParticlePoolTest, HitImpactsAreAtMostOnePerQuarterSecond) {
    struct Case {
        double gap;
        int effects;
    };
    double t = 1;
    // A gap of exactly 0.25 already allows the second impact; at 0.2 it is dropped.
    for (const Case c : {Case{0.2, 1}, Case{0.25, 2}, Case{0.4, 2}}) {
        // Play counts add up across the cases, so each case compares against its own start.
        const int before = Plays(pool->hitImpactPool);
        tw.clock().time = t;
        pool->Hit({});
        tw.clock().time = t + c.gap;
        pool->Hit({});
        EXPECT_EQ(Plays(pool->hitImpactPool) - before, c.effects) << "gap " << c.gap;
        // Moves the next case clear of the last hit: the first case ends at 1.2 and the second
        // starts at 6.
        t += 5;
    }
}

TEST_F(ParticlePoolTest, ASecondPoolGoesAwayAndTheFirstStays) {
    Ref<GameObject> second = MakePool("Second")->gameObject();
    // The duplicate is gone only after a frame has run; the reference then tests false.
    tw.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(ParticlePool::Instance, pool);
}
