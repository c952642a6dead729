#pragma once
// Sets up the services, the world and the front end for one run of the game.

#include "game/CommandLine.h"

namespace game {

// Returns the process exit code; failures print one line to stderr.
int RunProgram(const Options& options);

}  // namespace game
