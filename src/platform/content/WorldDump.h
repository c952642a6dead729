#pragma once
// The whole world as JSON, for scenario tests and debugging: every object of every open
// scene (path, active flags, layer, tag, local and world transform) and every component
// with every field of its table, references as paths and absent ones as null.

#include <nlohmann/json.hpp>

namespace platform {

class World;

// {"frame": N, "time": T, "scenes": [{"name", "buildIndex", "objects": [...]}]}
nlohmann::json DumpWorld(World& world);

}  // namespace platform
