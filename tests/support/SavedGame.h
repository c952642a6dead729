#pragma once
// Save files written for a test to start the game from.

#include "flow/SaveSystem.h"
#include "support/RunBinary.h"

namespace testing_support {

// Writes progress as the game's save file into dir.
void WriteSave(const TempFolder& dir, const game::PlayerData& progress);

// A save that starts the game at `level`, past the tutorial.
void SaveAtLevel(const TempFolder& dir, int level);

}  // namespace testing_support
