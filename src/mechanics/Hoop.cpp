/*
 * Adds a delayed break to the gate it extends: Trigger runs the base gate first, then starts a
 * routine that waits briefly and swaps the hoop's picture and collider for the broken version.
 */
#include "mechanics/Hoop.h"

#include "flow/ParticlePool.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace game {

using namespace platform;

void Hoop::onCreate() {
    MultiplyGate::onCreate();
    _meshRenderer = gameObject().GetComponent<MeshRenderer>();
}

void Hoop::Trigger() {
    MultiplyGate::Trigger();
    StartRoutine(DestroyHoop());
}

Routine Hoop::DestroyHoop() {
    co_await WaitForSeconds(0.1f);
    // References are looked up only after the wait, so a part that is unset or was destroyed
    // meanwhile is skipped and the rest of the break still happens. The burst appears where the
    // hoop is by then.
    if (ParticlePool* pool = ParticlePool::Instance.get()) pool->Hoop(transform().position());
    if (MeshRenderer* r = _meshRenderer.get()) r->SetEnabled(false);
    if (Collider* c = _collider.get()) c->SetEnabled(false);
    if (GameObject* o = disableObject.get()) o->SetActive(false);
    if (GameObject* o = destroyedVersion.get()) o->SetActive(true);
}

SKIPPERHOP_COMPONENT(Hoop, "Hoop", MultiplyGate) {
    t.Inherit<MultiplyGate>();
    t.Field("destroyedVersion", &Hoop::destroyedVersion)
        .Doc("shown in the hoop's place once it has fired");
    t.Field("_meshRenderer", &Hoop::_meshRenderer)
        .Doc("the hoop's picture, hidden once it has fired; its own by default");
    t.Field("_collider", &Hoop::_collider).Doc("the hoop's trigger, turned off once it has fired");
    t.Field("disableObject", &Hoop::disableObject).Doc("hidden once the hoop has fired");
}

}  // namespace game
