/*
 * Builds a random staircase ending in a test world and checks its geometry, colours, multipliers,
 * rebuild key and the way a step is claimed. Staircase assembles an inactive ending around one
 * template step, switches it on and runs one frame, after which the built steps can be read.
 * Landing tests hand a contact straight to a step and then run another frame before they read the
 * result. The win count and the level multiplier come from the shared play world, so a test that
 * needs an unfinished level starts a new Staircase.
 */
#include "game/GameTypes.h"
#include "mechanics/LevelEnding.h"
#include "mechanics/LevelEndingMultiplier.h"
#include "mechanics/PlayWorld.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/services/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace platform;
using game::LevelEnding;
using game::LevelEndingMultiplier;

namespace {

constexpr int kPlayer = 8;
// The thickness 0.5 and depth 3 lie inside the ranges set below, 0.3 to 0.8 and 2 to 4, so a built
// step has room to be smaller or larger than the template.
const Vec3 kTemplateScale{8, 0.5f, 3};

// An ending at z = 50 whose step template is its first child, as a level lays it out.
struct Staircase {
    // The generator is seeded before the ending builds, so a given seed repeats the same
    // staircase.
    explicit Staircase(int amount = 50, uint64_t seed = 1) {
        game::RegisterTypes();
        Random::Global().Seed(seed);
        GameObject& root = pw.tw.world().CreateInactiveObject("Ending");
        root.transform().SetPosition({0, 0, 50});
        GameObject& t = pw.tw.Create("Step", &root.transform());
        // Half the thickness of 0.5, which puts the template's foot level with the ending's
        // origin.
        t.transform().SetLocalPosition({0, 0.25f, 0});
        t.transform().SetLocalScale(kTemplateScale);
        t.AddComponent<BoxCollider>();
        auto& renderer = t.AddComponent<MeshRenderer>();
        renderer.sharedMaterial = AssetRef<Material>(templateMaterial);
        auto& step = t.AddComponent<LevelEndingMultiplier>();
        step.mesh = renderer;
        step.white = AssetRef<Material>(white);
        step.multiplierLabel = pw.tw.Add<WorldText>("Label", &t.transform());
        step.collectible = pw.tw.Create("Collectible", &t.transform());
        step.playerLayer = LayerMask::Of(kPlayer);
        step.multiplyAmount = 1;
        ending = &root.AddComponent<LevelEnding>();
        ending->levelEndingMultiplier = step;
        ending->amount = amount;
        ending->minScaleY = 0.3f;
        ending->maxScaleY = 0.8f;
        ending->minScaleZ = 2;
        ending->maxScaleZ = 4;
        // Switched on last, when the template and the ranges are all in place.
        root.SetActive(true);
        GameObject& c = pw.tw.Create("Character");
        c.SetLayer(kPlayer);
        character = &c;
        pw.tw.Step();  // the first frame builds it
    }

    // Index 0 is the first built step, not the template; the index equal to the amount is the
    // wall.
    LevelEndingMultiplier& Step(size_t i) const { return *ending->steps()[i]; }
    // Touches the step with the character's origin `above` units over the step's origin.
    void Touch(LevelEndingMultiplier& step, float above) {
        character->transform().SetPosition(step.transform().position() + Vec3{0, above, 0});
        Collision touch;
        touch.gameObject = character;
        touch.layer = kPlayer;
        // Calls the handler directly, without physics, so the character has to be in place first.
        // Callers run a frame before they read the outcome.
        step.onContactBegin(touch);
    }

    testing_support::PlayWorld pw;
    std::shared_ptr<Material> templateMaterial = std::make_shared<Material>();
    std::shared_ptr<Material> white = std::make_shared<Material>();
    LevelEnding* ending = nullptr;
    GameObject* character = nullptr;
};

TEST(LevelEnding, BuildsFiftyStepsAndAWallEachOnTopOfAndInFrontOfThePrevious) {
    Staircase s;
    ASSERT_EQ(s.ending->colors().size(), 50u);
    // One more than the colours: the wall has none of its own and takes the last one.
    ASSERT_EQ(s.ending->steps().size(), 51u);
    EXPECT_EQ(LevelEnding::Instance, s.ending);
    // The chain starts at the template, so step 0 is measured against it.
    const Transform* last = &s.ending->levelEndingMultiplier->transform();
    for (size_t i = 0; i < 51; ++i) {
        const LevelEndingMultiplier& step = s.Step(i);
        const Transform& t = step.transform();
        const Vec3 p = last->localPosition(), ps = last->localScale(), q = t.localPosition(),
                   qs = t.localScale();
        ASSERT_EQ(t.parent(), &s.ending->transform());
        EXPECT_EQ(q.x, 0);
        // Foot against top, each half a height from its centre. The template's top is 0.25 + 0.25
        // = 0.5, so a first step 0.4 high has its centre at 0.7.
        EXPECT_NEAR(q.y - qs.y / 2, p.y + ps.y / 2, 1e-4)
            << "step " << i << " sits on the one before";
        EXPECT_NEAR(q.z - qs.z / 2, p.z + ps.z / 2, 1e-4)
            << "step " << i << " starts where the one before ends";
        EXPECT_EQ(qs.x, kTemplateScale.x);
        EXPECT_EQ(step.multiplierLabel->text, "x" + std::to_string(step.multiplyAmount));
        // The label is a child of the step, so reciprocals cancel the step's stretch. Y and Z are
        // swapped: on a step of 8, 0.5, 3 the label's scale is 0.125, 0.333, 2.
        EXPECT_EQ(step.multiplierLabel->transform().localScale(),
                  (Vec3{1 / qs.x, 1 / qs.z, 1 / qs.y}));
        EXPECT_FALSE(step.collectible->activeSelf());
        EXPECT_TRUE(step.gameObject().activeSelf());
        const int k = step.multiplyAmount;
        const Rgba color = step.mesh->sharedMaterial->color;
        if (i < 50) {
            // The multiplier picks the colour, not the position, so steps of equal worth look
            // alike.
            EXPECT_EQ(color, s.ending->colors()[static_cast<size_t>(k)]) << "step " << i;
            const float ty = kTemplateScale.y, tz = kTemplateScale.z;
            const int ii = static_cast<int>(i);
            // Size follows the multiplier against the index. Step 10 worth 10 keeps the template's
            // size, worth 7 it is 0.5 to 0.8 high and 3 to 4 deep, and worth 12 it is 0.3 to 0.5
            // high and 2 to 3 deep.
            if (k == ii) {
                EXPECT_TRUE(qs.y == ty && qs.z == tz) << i;
            }
            if (k < ii) {
                EXPECT_TRUE(qs.y >= ty && qs.y <= 0.8f && qs.z >= tz && qs.z <= 4) << i;
            }
            if (k > ii) {
                EXPECT_TRUE(qs.y >= 0.3f && qs.y <= ty && qs.z >= 2 && qs.z <= tz) << i;
            }
        } else {
            EXPECT_EQ(qs.y, 100) << "the wall";
            EXPECT_EQ(qs.z, kTemplateScale.z);
            EXPECT_EQ(color, s.ending->colors().back());
        }
        last = &t;
    }
    EXPECT_EQ(s.templateMaterial->color, Rgba::White())
        << "each step colours a material of its own";
}

TEST(LevelEnding, ColoursRunFromJustPastRedAlongTheHueCircle) {
    Staircase s;
    // The hue gained per colour. As the comparison starts from 0, the first colour is already one
    // increment past red, and the fiftieth is at ten times the fixed delta time.
    const float step = 0.2f * Time::fixedDeltaTime();
    float previous = 0;
    for (const Rgba& c : s.ending->colors()) {
        float h = 0, sat = 0, v = 0;
        Rgba::RGBToHSV(c, h, sat, v);
        EXPECT_NEAR(h - previous, step, 1e-4);
        EXPECT_NEAR(sat, 1, 1e-5);
        EXPECT_NEAR(v, 1, 1e-5);
        EXPECT_EQ(c.a, 1);
        previous = h;
    }
}

TEST(LevelEnding, MultipliersStayInTheirRangesWhateverTheDraws) {
    // Steps 45 to 47 draw up to 48: their range ends just before the gradient's last colour.
    int highest[3] = {0, 0, 0};
    for (uint64_t seed = 1; seed <= 100; ++seed) {
        Staircase s(50, seed);
        EXPECT_GE(s.Step(0).multiplyAmount, 1);
        EXPECT_LE(s.Step(0).multiplyAmount, 4);
        for (size_t i = 1; i < 50; ++i) {
            EXPECT_GE(s.Step(i).multiplyAmount, 1);
            EXPECT_LE(s.Step(i).multiplyAmount, 49);
            if (i >= 45 && i <= 47) {
                EXPECT_LE(s.Step(i).multiplyAmount, 48) << "step " << i;
                int& h = highest[i - 45];
                // The upper bound alone would also hold for a range that is too short, so the
                // highest draw is kept to show that 48 really occurs.
                h = std::max(h, s.Step(i).multiplyAmount);
            }
        }
        const int wall = s.Step(50).multiplyAmount;
        // The wall can be worth 45 to 48 or the full 50, but not 49.
        EXPECT_TRUE((wall >= 45 && wall <= 48) || wall == 50) << "seed " << seed << ": " << wall;
    }
    for (const int h : highest) EXPECT_EQ(h, 48) << "the top of the range is reached";
}

TEST(LevelEnding, ShortStaircasesStillBuildWithMultipliersOfAtLeastOne) {
    for (const int amount : {0, 1, 2}) {
        Staircase s(amount);
        ASSERT_EQ(s.ending->steps().size(), static_cast<size_t>(amount + 1));
        for (const auto& step : s.ending->steps()) EXPECT_GE(step->multiplyAmount, 1) << amount;
    }
}

TEST(LevelEnding, TheCKeyRebuildsTheStaircase) {
    Staircase s;
    // A Ref tests false once its target is destroyed, where a plain pointer would dangle.
    const Ref<LevelEndingMultiplier> old = s.ending->steps().front();
    s.pw.tw.KeyDown(KeyCode::C);
    s.pw.tw.Step();
    EXPECT_FALSE(old) << "the old steps are gone at once";
    EXPECT_EQ(s.ending->steps().size(), 51u);
    // The template and 51 new steps; old steps still attached would make it 103.
    EXPECT_EQ(s.ending->transform().childCount(), 52u);
}

TEST(LevelEndingMultiplier, OfTwoStepsClaimedInOneFrameTheOneWorthMoreWins) {
    Staircase s;
    LevelEndingMultiplier& five = s.Step(3);
    LevelEndingMultiplier& seven = s.Step(4);
    five.multiplyAmount = 5;
    seven.multiplyAmount = 7;
    // Kept before the claim, because blinking swaps the shared material.
    const AssetRef<Material> fiveOwn = five.mesh->sharedMaterial;
    const AssetRef<Material> sevenOwn = seven.mesh->sharedMaterial;
    // The better step is touched first, so a rule that let the last touch win would give 5.
    s.Touch(seven, 1);
    s.Touch(five, 1);
    s.pw.tw.Step();
    EXPECT_EQ(s.pw.wins, 1);
    EXPECT_EQ(s.pw.gm->lvlMultiplier, 7);
    EXPECT_TRUE(five.claimed());
    EXPECT_TRUE(seven.claimed());
    // At 60 frames a second the checks fall about 0.2 s, 0.4 s and 4.4 s after the claim: white,
    // own colour, then white for good.
    s.pw.tw.Step(13);
    EXPECT_EQ(seven.mesh->sharedMaterial, five.white) << "blinking";
    EXPECT_EQ(five.mesh->sharedMaterial, fiveOwn) << "claimed, not blinking";
    s.pw.tw.Step(12);
    EXPECT_EQ(seven.mesh->sharedMaterial, sevenOwn);
    s.pw.tw.Step(240);
    EXPECT_EQ(seven.mesh->sharedMaterial, five.white) << "left white after 4 s";
    s.Touch(s.Step(10), 1);
    s.pw.tw.Step();
    EXPECT_FALSE(s.Step(10).claimed()) << "the level is over";
    EXPECT_EQ(s.pw.wins, 1);
}

TEST(LevelEndingMultiplier, AMultiplierRaisedEarlierStillLetsALowerStepWin) {
    Staircase s;
    s.pw.gm->lvlMultiplier = 5;  // light bulbs passed on the way
    s.Step(2).multiplyAmount = 2;
    s.Touch(s.Step(2), 1);
    s.pw.tw.Step();
    EXPECT_EQ(s.pw.wins, 1);
    // The higher earlier value stays, yet the step worth 2 still finishes the level.
    EXPECT_EQ(s.pw.gm->lvlMultiplier, 5);
}

TEST(LevelEndingMultiplier, OnlyALandingFromAboveClaims) {
    struct Case {
        size_t step;
        // Measured from the step's origin, not its top, and 0 is not enough. At -10 the character
        // is 40 units up the wall's face, which is no landing.
        float above;
        bool claims;
    };
    // The wall's origin is its midpoint, 50 units over its foot.
    for (const Case c : {Case{2, 0.5f, true}, Case{2, 0, false}, Case{2, -0.3f, false},
                         Case{50, -10, false}, Case{50, 0.01f, true}}) {
        Staircase s;
        s.Touch(s.Step(c.step), c.above);
        s.pw.tw.Step();
        EXPECT_EQ(s.pw.wins, c.claims ? 1 : 0) << c.step << " " << c.above;
        EXPECT_EQ(s.Step(c.step).claimed(), c.claims);
    }
}

}  // namespace
