// The engine's own component types. Each engine component adds one SKIPPERHOP_REGISTER line
// here (in namespace platform), next to its SKIPPERHOP_COMPONENT table in its own .cpp.

#include "platform/content/TypeRegistry.h"

namespace platform {

void RegisterBuiltinComponents(TypeRegistry& registry) {
    registry.AddTransform();
}

}  // namespace platform
