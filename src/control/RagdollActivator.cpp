/*
 * Listens for two GameManager events while active. A failed level runs ActivateRagdoll, which
 * copies the Ragdoll template, gives the copy the character's pose and swaps the two. Preparing a
 * level runs Prepare, which destroys the copies and shows the character. Both are also callable
 * from content, so either may run repeatedly or without the other.
 */
#include "control/RagdollActivator.h"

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

// The first one created keeps Instance; a later one destroys its own game object and leaves
// Instance alone.
void RagdollActivator::onCreate() {
    if (Instance) {
        World::Current().Destroy(gameObject());
        return;
    }
    Instance = this;
}

void RagdollActivator::onActivate() {
    GameManager::OnLevelFail.Add<&RagdollActivator::ActivateRagdoll>(this);
    GameManager::OnPrepareLevel.Add<&RagdollActivator::Prepare>(this);
}

// Mirrors onActivate, so that an inactive component gets no events and activating it again does
// not subscribe it twice.
void RagdollActivator::onDeactivate() {
    GameManager::OnLevelFail.Remove<&RagdollActivator::ActivateRagdoll>(this);
    GameManager::OnPrepareLevel.Remove<&RagdollActivator::Prepare>(this);
}

void RagdollActivator::onFirstFrame() {
    // The pose pairs transforms by place: a ragdoll that does not match the character bone
    // for bone would come apart in the wrong pose.
    const GameObject* ragdoll = Ragdoll.get();
    const GameObject* character = sittingCharacter.get();
    if (!ragdoll || !character) return;
    const size_t bones = HierarchySize(ragdoll->transform());
    const size_t posed = HierarchySize(character->transform());
    // A mismatch is only reported; the swap still goes ahead with a partial pose.
    if (bones != posed)
        Log::Error("content: " + gameObject().Path() + ": RagdollActivator.Ragdoll: '" +
                   ragdoll->Path() + "' has " + std::to_string(bones) +
                   " transforms, sittingCharacter '" + character->Path() + "' has " +
                   std::to_string(posed) + "; the pose is copied only as far as both go");
}

std::vector<Quat> RagdollActivator::GetCharacterRotations(const GameObject& g) const {
    return CaptureRotations(g.transform());
}

void RagdollActivator::SetRagdollRotations(GameObject& _ragdoll,
                                           const std::vector<Quat>& targetRotations) const {
    ApplyRotations(_ragdoll.transform(), targetRotations);
}

void RagdollActivator::ActivateRagdoll() {
    GameObject* ragdoll = Ragdoll.get();
    GameObject* character = sittingCharacter.get();
    // With both refs missing, the message names Ragdoll.
    if (!ragdoll || !character) {
        Log::Misuse("RagdollActivator", gameObject().Path() + " has no " +
                                            (ragdoll ? "sittingCharacter" : "Ragdoll") +
                                            "; no ragdoll");
        return;
    }
    // The template itself is moved, and the copy is then made at its position. The template's
    // rotation is only a start, since the pose overwrites the root's rotation too.
    ragdoll->transform().SetPosition(character->transform().position());
    GameObject& copy = Instantiate(*ragdoll, ragdoll->transform().position(),
                                   ragdoll->transform().rotation(), nullptr);
    // Kept so that Prepare can still reach the older copy once tmpRagdoll points to the new one.
    if (tmpRagdoll) earlier_.push_back(tmpRagdoll);
    tmpRagdoll = copy;
    // The pose goes on before the copy is activated. RagdollBones throws its bone on activation,
    // backwards from the way its transform faces, so that direction must already be right.
    SetRagdollRotations(copy, GetCharacterRotations(*character));
    character->SetActive(false);
    copy.SetActive(true);
}

// With no copies made this just shows the character, so it is fine to run before any failure.
void RagdollActivator::Prepare() {
    for (const Ref<GameObject>& earlier : earlier_)
        if (GameObject* copy = earlier.get()) World::Current().Destroy(*copy);
    earlier_.clear();
    if (GameObject* copy = tmpRagdoll.get()) World::Current().Destroy(*copy);
    if (GameObject* character = sittingCharacter.get()) character->SetActive(true);
}

SKIPPERHOP_COMPONENT(RagdollActivator, "RagdollActivator") {
    t.Field("Ragdoll", &RagdollActivator::Ragdoll)
        .Doc("the limp copy shown when the character falls; it needs the same bones");
    t.Field("sittingCharacter", &RagdollActivator::sittingCharacter)
        .Doc("the posed character hidden while the ragdoll shows");
    t.Callable("ActivateRagdoll", &RagdollActivator::ActivateRagdoll);
    t.Callable("Prepare", &RagdollActivator::Prepare);
}

}  // namespace game
