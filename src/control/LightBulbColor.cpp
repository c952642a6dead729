/*
 * Switches a list of bulbs between two materials as the player enters and leaves, and raises a
 * multiplier kept in GameManager. onFirstFrame has to save the unlit material before ChangeColor
 * first replaces it, since ChangeColor puts that one back later.
 */
#include "control/LightBulbColor.h"

#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"

namespace game {

using namespace platform;

void LightBulbColor::onFirstFrame() {
    // The first bulb's material stands for the whole row: when the lights go out, each bulb gets
    // this one.
    if (!m_lightbulbMesh.empty())
        if (const MeshRenderer* first = m_lightbulbMesh.front().get())
            startMat = first->sharedMaterial;
}

void LightBulbColor::onOverlapBegin(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Keeps the highest value reached: at 3, a bulb of 2 changes nothing and a bulb of 5 makes it
    // 5. Amounts of 0 or less are ignored.
    if (GameManager* game = GameManager::Instance.get();
        game && multiplyAmount > 0 && game->lvlMultiplier < multiplyAmount)
        game->lvlMultiplier = multiplyAmount;
    ChangeColor(true);
}

void LightBulbColor::onOverlapEnd(Collider& other) {
    // Compares the two objects' world heights at the moment of leaving. At equal height the bulbs
    // stay lit.
    if (other.gameObject().CompareTag("Player") &&
        other.transform().position().y < transform().position().y)
        ChangeColor(false);
}

void LightBulbColor::ChangeColor(bool on) {
    for (const Ref<MeshRenderer>& bulb : m_lightbulbMesh)
        if (MeshRenderer* r = bulb.get()) r->sharedMaterial = on ? m_lightMat : startMat;
    for (const Ref<ParticleEmitter>& effect : ps)
        if (ParticleEmitter* e = effect.get()) e->Play();
}

SKIPPERHOP_COMPONENT(LightBulbColor, "LightBulbColor") {
    t.Field("multiplyAmount", &LightBulbColor::multiplyAmount)
        .Doc("the coin multiplier this bulb raises the level to when the character reaches it");
    t.Field("m_lightbulbMesh", &LightBulbColor::m_lightbulbMesh)
        .Doc("the bulbs lit with m_lightMat while it is on");
    t.Field("m_lightMat", &LightBulbColor::m_lightMat).Doc("the lit bulbs' material");
    t.Field("ps", &LightBulbColor::ps).Doc("effects played when it lights");
    t.Rule("m_lightbulbMesh", [](const LightBulbColor& c) -> std::string {
        return c.m_lightbulbMesh.empty() ? "a row of light bulbs needs at least one bulb" : "";
    });
}

}  // namespace game
