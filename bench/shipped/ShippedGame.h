#pragma once
// The shipped game in a world of its own, as the program starts it, skipped on to one level of
// the catalogue: what the benchmarks that play real content start from.

#include <memory>

namespace platform {
class ContentProject;
class World;
}  // namespace platform

namespace bench {

// The world with the engine's systems and the first scene of project loaded, on the menu of
// catalogue level `level` (counted from 1).
std::unique_ptr<platform::World> OpenShippedGameAt(
    const std::shared_ptr<platform::ContentProject>& project, int level);

}  // namespace bench
