/*
 * Encodes progress with the game's own SaveSystem and writes the bytes to disk, so a test can
 * start from a chosen level.
 */
#include "support/SavedGame.h"

#include <fstream>
#include <string>

namespace testing_support {

void WriteSave(const TempFolder& dir, const game::PlayerData& progress) {
    const auto bytes = game::SaveSystem::Encode(progress);
    // No separator is added here, so kFileName has to bring its own.
    std::ofstream(dir.path() + std::string(game::SaveSystem::kFileName), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void SaveAtLevel(const TempFolder& dir, int level) {
    game::PlayerData progress;
    progress.level = level;
    progress.tutorialPlayed = true;
    WriteSave(dir, progress);
}

}  // namespace testing_support
