/*
 * Gives a world its four engine systems; the sequence of calls sets their place in the frame, so
 * reordering them changes how they interact.
 */
#include "platform/EngineSystems.h"

#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/OutputLists.h"
#include "platform/ui/EventSystem.h"

namespace platform {

void InstallEngineSystems(World& world) {
    world.MakeSystem<EventSystem>();
    world.MakeSystem<PhysicsWorld>();
    world.MakeSystem<OutputLists>();
    world.MakeSystem<SceneManager>();
}

}  // namespace platform
