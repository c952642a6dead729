/*
 * Celebrates a taken gate in two steps. The multiply event makes each open gate note the stack
 * count, and its next onFrame checks whether its own trigger has shut. If so, it plays the burst
 * and sends the change in the count to the rising scores pool.
 */
#include "presentation/GateBurst.h"

#include "mechanics/MultiplyGate.h"
#include "mechanics/StackManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/WorldText.h"
#include "presentation/RisingScoresPool.h"

namespace game {

using namespace platform;

namespace {

int32_t StackCount() {
    const StackManager* stack = StackManager::Instance.get();
    return stack ? stack->currentStackAmount : 0;
}

}  // namespace

void GateBurst::onActivate() {
    for (const auto& component : gameObject().components()) {
        // There is no break, so with several triggers on the object the last one found is kept.
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->isTrigger()) trigger_ = c;
    }
    MultiplyGate::OnMultiply.Add<&GateBurst::GateFired>(this);
}

void GateBurst::onDeactivate() {
    MultiplyGate::OnMultiply.Remove<&GateBurst::GateFired>(this);
    // Drops a note not yet acted on, so a gate shown again does not compare against an old count.
    pending_ = false;
}

// Raised by whichever gate fires, before it changes the stack: every open gate takes note, and
// the one that fired is the one whose trigger has shut by the frame after.
void GateBurst::GateFired() {
    const Collider* c = trigger_.get();
    if (!c || !c->isActiveAndEnabled()) return;
    pending_ = true;
    before_ = StackCount();
}

void GateBurst::onFrame() {
    if (!pending_) return;
    pending_ = false;
    const Collider* c = trigger_.get();
    // A trigger that is still open means another gate fired, so this one drops its note.
    if (!c || c->isActiveAndEnabled()) return;
    if (ParticleEmitter* e = burst.get()) e->Play();
    // The stack has changed by now: 4 before and 12 after shows 8, and a smaller stack gives a
    // negative number.
    shown_ = StackCount() - before_;
    Vec3 at = transform().position() + Vec3{0, 3, 0};
    if (const auto* gate = gameObject().GetComponent<MultiplyGate>(); gate && gate->text)
        at = gate->text->transform().position();
    if (RisingScoresPool* pool = RisingScoresPool::Instance.get()) pool->GateChange(shown_, at);
}

SKIPPERHOP_COMPONENT(GateBurst, "GateBurst") {
    t.Field("burst", &GateBurst::burst).Doc("the effect played when the gate is taken");
}

}  // namespace game
