/*
 * Checks that gates change the stack by their operation, fire once, lock each other for a while
 * and label themselves, and that a hoop breaks shortly after it fires. GateRig fills a stack
 * manager with 40 slots whose probes count activations, so a test sees the single steps as well as
 * the final count. The usual order is to make a gate, call SetStack, then pass the player's
 * collider to the overlap handler by hand. One test lets physics deliver the overlaps instead.
 */
#include "flow/ParticlePool.h"
#include "game/GameTypes.h"
#include "mechanics/Hoop.h"
#include "mechanics/MultiplyGate.h"
#include "mechanics/PlayWorld.h"
#include "mechanics/StackManager.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ProjectSettings.h"
#include "platform/content/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/WorldText.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace platform;
using game::MultiplyGate;
using Signum = MultiplyGate::Signum;

namespace {

constexpr int kPlayerLayer = 8;

// Counts how often a stack slot is shown and hidden: one change per single stack step.
class SlotProbe final : public Component {
  public:
    // Switching the slot's object on or off runs these hooks, so the manager needs no knowledge of
    // the probe.
    void onActivate() override { ++shown; }
    void onDeactivate() override { ++hidden; }
    int shown = 0;
    int hidden = 0;
};

// A game in play with a stack of 40 probed slots and a player body far from every gate.
struct GateRig {
    GateRig() {
        stack = &pw.tw.Add<game::StackManager>("Stack");
        // The manager's first frame runs while its list is still empty.
        pw.tw.Step();
        for (int i = 0; i < 40; ++i) {
            GameObject& slot = pw.tw.world().CreateInactiveObject("slot" + std::to_string(i));
            probes.push_back(&slot.AddComponent<SlotProbe>());
            // Pushed in order, so a slot's index in the list equals its number.
            stack->stackList.push_back(slot);
        }
        GameObject& p = pw.tw.Create("Player");
        p.SetLayer(kPlayerLayer);
        p.transform().SetPosition({0, 0, -500});
        player = &p.AddComponent<SphereCollider>();
        pw.Play();
        pw.tw.Step();  // the routines' clock catches up with the jump into play
    }

    // The gate stays inactive until its fields are set, because activation writes the label from
    // the sign and the amount.
    MultiplyGate& Gate(Signum signum, int amount, Vec3 at = {0, 0, 0}) {
        GameObject& g = pw.tw.world().CreateInactiveObject("Gate");
        g.transform().SetPosition(at);
        g.AddComponent<BoxCollider>().SetTrigger(true);
        auto& gate = g.AddComponent<MultiplyGate>();
        gate.text = g.AddComponent<WorldText>();
        gate.signum = signum;
        gate.amount = amount;
        gate.playerLayer = LayerMask::Of(kPlayerLayer);
        g.SetActive(true);
        return gate;
    }

    // The stack at count, with slots 0..count shown, so every step changes one slot.
    void SetStack(int count) {
        // With slots 0 to 3 shown, a rise from 3 to 8 leaves slots 4 to 8 to show, five changes; a
        // fall from 10 to 3 hides slots 10 down to 4, seven changes.
        stack->currentStackAmount = count;
        for (int i = 0; i < 40; ++i)
            stack->stackList[static_cast<size_t>(i)]->SetActive(i <= count);
        // Reset last, since the SetActive calls above move the counters themselves.
        for (SlotProbe* p : probes) p->shown = p->hidden = 0;
    }
    int Shown() const {
        int n = 0;
        for (const SlotProbe* p : probes) n += p->shown;
        return n;
    }
    int Hidden() const {
        int n = 0;
        for (const SlotProbe* p : probes) n += p->hidden;
        return n;
    }

    testing_support::PlayWorld pw;
    game::StackManager* stack = nullptr;
    std::vector<SlotProbe*> probes;
    Collider* player = nullptr;
};

TEST(MultiplyGate, AppliesItsOperationOneStepAtATime) {
    struct Case {
        Signum signum;
        // A step count of -1 is not checked, as in the cases that empty the stack. The fails
        // column tells a loss apart from a stack that merely shrank.
        int amount, before, after, upSteps, downSteps, fails;
    };
    const Case cases[] = {
        {Signum::Plus, 5, 3, 8, 5, 0, 0},     {Signum::Multiply, 3, 4, 12, 8, 0, 0},
        {Signum::Divide, 3, 10, 3, 0, 7, 0},  {Signum::Minus, 2, 5, 3, 0, 2, 0},
        {Signum::Multiply, 0, 4, 4, 0, 0, 0},  // an operand of 0 counts as 1
        {Signum::Plus, 0, 3, 4, 1, 0, 0},      // and adds one
        {Signum::Divide, 2, 3, 1, 0, 2, 0},    // a quotient of exactly 1 is no loss
        {Signum::Divide, 4, 3, 0, -1, -1, 1},  // the stack empties: lost
        {Signum::Minus, 5, 3, 0, -1, -1, 1},   // lost on the third step, and only once
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps fired gates, losses and slot states from carrying over.
        GateRig rig;
        MultiplyGate& gate = rig.Gate(c.signum, c.amount);
        rig.SetStack(c.before);
        gate.onOverlapBegin(*rig.player);
        const auto what = ::testing::Message()
                          << static_cast<int>(c.signum) << " " << c.amount << " on " << c.before;
        // Division drops the remainder: 10 / 3 gives 3, and 3 / 4 gives 0, which loses the level.
        EXPECT_EQ(rig.stack->currentStackAmount, c.after) << what;
        if (c.upSteps >= 0) {
            EXPECT_EQ(rig.Shown(), c.upSteps) << what;
        }
        if (c.downSteps >= 0) {
            EXPECT_EQ(rig.Hidden(), c.downSteps) << what;
        }
        EXPECT_EQ(rig.pw.fails, c.fails) << what;
        EXPECT_FALSE(gate.gameObject().GetComponent<BoxCollider>()->enabled())
            << what << ": a fired gate is off";
    }
}

TEST(MultiplyGate, AnyFiringLocksEveryGateForOneSecond) {
    struct Case {
        // At 60 frames a second these are 0.5 s, exactly 1 s and 1.5 s; at exactly one second the
        // lock still holds.
        int framesLater;
        bool secondFires;
    };
    for (const Case c : {Case{30, false}, Case{60, false}, Case{90, true}}) {
        GateRig rig;
        MultiplyGate& first = rig.Gate(Signum::Plus, 1);
        // A separate gate, whose own collider is still on, so a refusal can only come from the
        // shared lock.
        MultiplyGate& second = rig.Gate(Signum::Plus, 1);
        rig.SetStack(1);
        first.onOverlapBegin(*rig.player);
        rig.pw.tw.Step(c.framesLater);
        second.onOverlapBegin(*rig.player);
        EXPECT_EQ(rig.stack->currentStackAmount, c.secondFires ? 3 : 2)
            << c.framesLater << " frames later";
    }
}

TEST(MultiplyGate, OnlyThePlayerLayerFiresIt) {
    GateRig rig;
    MultiplyGate& gate = rig.Gate(Signum::Plus, 2);
    rig.SetStack(1);
    // The handler is called directly, so it has to check the layer itself.
    rig.player->gameObject().SetLayer(0);
    gate.onOverlapBegin(*rig.player);
    EXPECT_EQ(rig.stack->currentStackAmount, 1);
}

// Real physics: a body flies through the gate, turns round after 1.5 s and flies back.
TEST(MultiplyGate, AFiredGateIsNotFiredAgainOnTheWayBack) {
    GateRig rig;
    MultiplyGate& gate = rig.Gate(Signum::Plus, 4, {0, 0, 0});
    // With a depth of 0.5 and a body radius of 0.5, the overlap spans z = -0.75 to 0.75.
    gate.gameObject().GetComponent<BoxCollider>()->SetSize({4, 4, 0.5f});
    rig.SetStack(1);
    GameObject& flyer = rig.pw.tw.Create("Flyer");
    flyer.SetLayer(kPlayerLayer);
    flyer.transform().SetPosition({0, 0, -3});
    flyer.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& body = flyer.AddComponent<Rigidbody>();
    // Without gravity the flyer keeps its height and meets the gate both ways.
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 6});
    rig.pw.tw.Step(60);
    ASSERT_EQ(rig.stack->currentStackAmount, 5);
    rig.pw.tw.Step(30);
    // The gate fired about 0.4 s into the flight. From z = 6 the flyer is back at it about 0.9 s
    // after this turn, some 2 s after the firing, so the one-second lock has run out and just the
    // switched-off gate prevents a second change.
    body.SetVelocity({0, 0, -6});
    rig.pw.tw.Step(90);
    ASSERT_LT(flyer.transform().position().z, -1.0f) << "it crossed the gate again";
    EXPECT_EQ(rig.stack->currentStackAmount, 5);
}

TEST(MultiplyGate, LabelShowsSignAndNumberOrTheNumberAlone) {
    struct Case {
        Signum signum;
        // An operand below 1 counts as 1 in the label too, so -4 under a minus reads "-1".
        int amount;
        bool noSignum;
        const char* label;
    };
    const Case cases[] = {{Signum::Plus, 10, false, "+10"},   {Signum::Minus, 5, false, "-5"},
                          {Signum::Multiply, 2, false, "x2"}, {Signum::Divide, 3, false, "/3"},
                          {Signum::Minus, -4, false, "-1"},   {Signum::Multiply, 2, true, "2"}};
    for (const Case& c : cases) {
        GateRig rig;
        GameObject& plus = rig.pw.tw.Create("Plus");
        GameObject& minus = rig.pw.tw.Create("Minus");
        GameObject& g = rig.pw.tw.world().CreateInactiveObject("Gate");
        auto& gate = g.AddComponent<MultiplyGate>();
        gate.text = g.AddComponent<WorldText>();
        gate.plusSprite = plus;
        gate.minusSprite = minus;
        gate.signum = c.signum;
        gate.amount = c.amount;
        gate.noSignum = c.noSignum;
        // Activation writes the label and picks the sprite, so every field must be set by now.
        g.SetActive(true);
        EXPECT_EQ(gate.text->text, c.label);
        // Signs that enlarge the stack show the plus sprite, the other two the minus sprite.
        const bool up = c.signum == Signum::Plus || c.signum == Signum::Multiply;
        // Without the sign the sprites are left as they were (both shown here).
        EXPECT_EQ(plus.activeSelf(), c.noSignum || up) << c.label;
        EXPECT_EQ(minus.activeSelf(), c.noSignum || !up) << c.label;
    }
}

TEST(MultiplyGate, WithoutTheSignItStillDoubles) {
    GateRig rig;
    MultiplyGate& gate = rig.Gate(Signum::Multiply, 2);
    gate.noSignum = true;
    // Gate() has already activated it with the label "x2", so the text has to be written again.
    gate.SetText();
    rig.SetStack(6);
    gate.onOverlapBegin(*rig.player);
    EXPECT_EQ(gate.text->text, "2");
    // Dropping the sign changes the label alone; 6 is still multiplied by 2.
    EXPECT_EQ(rig.stack->currentStackAmount, 12);
}

TEST(Hoop, BreaksATenthOfASecondAfterFiring) {
    game::RegisterTypes();
    GateRig rig;
    AssetDatabase db{".", ProjectSettings{}};
    GameObject& poolObject = rig.pw.tw.world().CreateInactiveObject("Particles");
    auto& pool = poolObject.AddComponent<game::ParticlePool>();
    const nlohmann::json emitter = {
        {"root", {{"name", "Burst"}, {"components", {{{"type", "ParticleEmitter"}}}}}}};
    pool.hoopParticle =
        AssetRef<Template>(Template::FromDocument(db, "templates/Burst.json", emitter));
    // The pool's other two effects share the template, so none is left unset when the pool goes
    // active.
    pool.hitImpact = pool.obstaParticle = pool.hoopParticle;
    poolObject.SetActive(true);

    GameObject& h = rig.pw.tw.world().CreateInactiveObject("Hoop");
    h.transform().SetPosition({0, 3, 20});
    h.AddComponent<BoxCollider>().SetTrigger(true);
    auto& renderer = h.AddComponent<MeshRenderer>();
    auto& hoop = h.AddComponent<game::Hoop>();
    GameObject& ring = rig.pw.tw.Create("Ring", &h.transform());
    // The broken version is a child of the hoop and can be seen only while the hoop object stays
    // active. That is why the hoop's renderer goes off rather than the object.
    GameObject& broken = rig.pw.tw.Create("Broken", &h.transform());
    broken.SetActive(false);
    hoop._collider = h.GetComponent<BoxCollider>();
    hoop.disableObject = ring;
    hoop.destroyedVersion = broken;
    hoop.amount = 2;
    hoop.playerLayer = LayerMask::Of(kPlayerLayer);
    h.SetActive(true);
    ASSERT_EQ(hoop._meshRenderer.get(), &renderer) << "taken from the hoop itself";

    rig.SetStack(1);
    hoop.onOverlapBegin(*rig.player);
    // The stack changes at once, 1 + 2, while the break waits.
    EXPECT_EQ(rig.stack->currentStackAmount, 3);
    // Five frames are about 0.08 s, just short of the delay; two more make about 0.12 s, just past
    // it.
    rig.pw.tw.Step(5);
    EXPECT_TRUE(renderer.enabled());
    EXPECT_TRUE(ring.activeSelf());
    EXPECT_FALSE(broken.activeSelf());
    rig.pw.tw.Step(2);
    EXPECT_FALSE(renderer.enabled());
    EXPECT_FALSE(ring.activeSelf());
    EXPECT_TRUE(broken.activeSelf());
    int bursts = 0;
    for (const Ref<ParticleEmitter>& e : pool.hoopPool) {
        // Emitters that never played are idle pool entries; the one left must have played at the
        // hoop's position.
        if (e->playCount() == 0) continue;
        ++bursts;
        EXPECT_EQ(e->transform().position(), (Vec3{0, 3, 20}));
    }
    EXPECT_EQ(bursts, 1);
}

}  // namespace
