/*
 * Turns the character's solid contacts into a knock-back or a lost level, and ignores both unless
 * a game manager exists and its level is not over. The obstacle test runs first and the fail test
 * second, so an object whose layer is in both masks does both if the level is still running after
 * the hit. Level preparation is listened to only while the component is active.
 */
#include "mechanics/ObstacleHandler.h"

#include "flow/GameManager.h"
#include "flow/ParticlePool.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Haptics.h"

namespace game {

using namespace platform;

namespace {

// Looks the manager up on every call instead of keeping an answer, so a level that ends in the
// middle of a contact is noticed at once.
bool Playing() {
    return GameManager::Instance && !GameManager::Instance->gameOver();
}

}  // namespace

void ObstacleHandler::onFirstFrame() {
    rb = gameObject().GetComponent<Rigidbody>();
}

void ObstacleHandler::onActivate() {
    GameManager::OnPrepareLevel.Add<&ObstacleHandler::Prepare>(this);
}

void ObstacleHandler::onDeactivate() {
    GameManager::OnPrepareLevel.Remove<&ObstacleHandler::Prepare>(this);
}

void ObstacleHandler::onContactBegin(Collision& collision) {
    if (obstacleLayer.Contains(collision.layer) && Playing()) {
        Haptics::Play(HapticPreset::RigidImpact);
        HitObstacle();
    }
    // Read again: the hit's subscribers may have ended the level.
    if (failLayer.Contains(collision.layer) && Playing()) GameManager::Instance->LevelFinish(false);
}

void ObstacleHandler::HitObstacle() {
    OnHitObstacle.Raise();
    // Replaces the velocity rather than adding to it, so the throw is the same whatever speed the
    // character arrived with.
    if (Rigidbody* body = rb.get()) body->SetVelocity(hitForce);
    if (ParticlePool::Instance) ParticlePool::Instance->ObstaHit(transform().position());
}

void ObstacleHandler::Prepare() {
    if (Transform* b = bike.get()) b->gameObject().SetActive(true);
    if (Transform* c = character.get()) c->gameObject().SetActive(true);
}

SKIPPERHOP_COMPONENT(ObstacleHandler, "ObstacleHandler") {
    t.Field("obstacleLayer", &ObstacleHandler::obstacleLayer)
        .Doc("the layers of obstacles, which throw the character back with hitForce");
    t.Field("failLayer", &ObstacleHandler::failLayer)
        .Doc("the layers whose objects lose the level on a solid contact");
    t.Field("hitForce", &ObstacleHandler::hitForce)
        .Doc("velocity the character is thrown with on hitting an obstacle, in units a second");
    t.Field("character", &ObstacleHandler::character)
        .Doc("the character's model, turned back on at each level's start");
    t.Field("bike", &ObstacleHandler::bike)
        .Doc("the bike's model, turned back on at each level's start");
}

}  // namespace game
