#include "control/Dismount.h"

#include "flow/SoundManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using namespace platform;

void Dismount::DismountObjects() {
    // Gone at the end of the frame; a second hit in the same frame finds the work done.
    if (destroyPending()) return;
    for (const Ref<Rigidbody>& body : otherObjects)
        if (Rigidbody* b = body.get()) b->SetKinematic(false);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->HitObsta();
    World::Current().Destroy(*this);
}

SKIPPERHOP_COMPONENT(Dismount, "Dismount") {
    t.Field("otherObjects", &Dismount::otherObjects)
        .Doc("the bodies knocked loose (made not kinematic) when it dismounts");
    t.Callable("DismountObjects", &Dismount::DismountObjects);
}

}  // namespace game
