#pragma once
// Registers every component and data asset type of the game with the content layer.

#include "platform/content/TypeRegistry.h"

namespace game {

// The engine's types first, then the game's; registering twice does nothing.
void RegisterTypes(platform::TypeRegistry& registry = platform::TypeRegistry::Global());

}  // namespace game
