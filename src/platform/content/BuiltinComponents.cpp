// The engine's own component types. Each engine component adds one SKIPPERHOP_REGISTER line
// here (in namespace platform), next to its SKIPPERHOP_COMPONENT table in its own .cpp.

#include "platform/content/TypeRegistry.h"

namespace platform {

void RegisterBuiltinComponents(TypeRegistry& registry) {
    registry.AddTransform();
    SKIPPERHOP_REGISTER(registry, Canvas);
    SKIPPERHOP_REGISTER(registry, RectTransform);
    SKIPPERHOP_REGISTER(registry, Image);
    SKIPPERHOP_REGISTER(registry, Text);
    SKIPPERHOP_REGISTER(registry, Button);
    SKIPPERHOP_REGISTER(registry, Toggle);
    SKIPPERHOP_REGISTER(registry, Joystick);
    SKIPPERHOP_REGISTER(registry, ParticleEmitter);
    SKIPPERHOP_REGISTER(registry, AudioSource);
    SKIPPERHOP_REGISTER(registry, Collider);
    SKIPPERHOP_REGISTER(registry, BoxCollider);
    SKIPPERHOP_REGISTER(registry, SphereCollider);
    SKIPPERHOP_REGISTER(registry, CapsuleCollider);
    SKIPPERHOP_REGISTER(registry, Rigidbody);
    SKIPPERHOP_REGISTER(registry, Joint);
    SKIPPERHOP_REGISTER(registry, MeshCollider);
    SKIPPERHOP_REGISTER(registry, PipeTrack);
    SKIPPERHOP_REGISTER(registry, CharacterController);
    SKIPPERHOP_REGISTER(registry, WorldText);
    SKIPPERHOP_REGISTER(registry, CameraRig);
    SKIPPERHOP_REGISTER(registry, MeshRenderer);
    SKIPPERHOP_REGISTER(registry, Animator);
}

}  // namespace platform
