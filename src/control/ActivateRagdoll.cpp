/*
 * Swaps a character for a limp copy of the ragdoll template in the same place and pose, and
 * remembers each copy so that preparing a level can clear them away. The source is only switched
 * off, and nothing here switches it on again.
 */
#include "control/ActivateRagdoll.h"

#include "control/RagdollPose.h"
#include "flow/GameManager.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/services/Log.h"

namespace game {

using namespace platform;

void ActivateRagdoll::onCreate() {
    Instance = this;
    lastRagdolls.clear();
}

void ActivateRagdoll::onActivate() {
    // Subscribed only while active, so onDeactivate has to remove the same handler.
    GameManager::OnPrepareLevel.Add<&ActivateRagdoll::Prepare>(this);
}

void ActivateRagdoll::onDeactivate() {
    GameManager::OnPrepareLevel.Remove<&ActivateRagdoll::Prepare>(this);
}

std::vector<Quat> ActivateRagdoll::GetCharacterRotations(const Transform& g) const {
    return CaptureRotations(g);
}

void ActivateRagdoll::SetRagdollRotations(Transform& _ragdoll,
                                          const std::vector<Quat>& targetRotations) const {
    ApplyRotations(_ragdoll, targetRotations);
}

void ActivateRagdoll::SpawnRagdoll(Transform& _source) {
    // Checked before the source is hidden, so a missing template leaves the character in view.
    if (!ragdoll) {
        Log::Misuse("ActivateRagdoll", gameObject().Path() + " has no ragdoll template");
        return;
    }
    _source.gameObject().SetActive(false);
    GameObject& copy = Instantiate(*ragdoll, nullptr);
    // Place and pose come before activation, so a copy made inactive first shows up already posed.
    copy.transform().SetPosition(_source.position());
    SetRagdollRotations(copy.transform(), GetCharacterRotations(_source));
    copy.SetActive(true);
    lastRagdolls.emplace_back(copy);
}

void ActivateRagdoll::Prepare() {
    // A copy may have been destroyed elsewhere meanwhile; its reference then gives null.
    for (const Ref<GameObject>& copy : lastRagdolls)
        if (GameObject* obj = copy.get()) World::Current().Destroy(*obj);
    lastRagdolls.clear();
}

SKIPPERHOP_COMPONENT(ActivateRagdoll, "ActivateRagdoll") {
    t.Field("ragdoll", &ActivateRagdoll::ragdoll)
        .Doc("the limp copy SpawnRagdoll makes in the character's place");
    t.Callable("SpawnRagdoll", &ActivateRagdoll::SpawnRagdoll);
}

}  // namespace game
