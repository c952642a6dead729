#pragma once

// Writes the player's progress to the save file in the data folder and reads it back. The file
// holds one PlayerData in the MS-NRBF record format. Saving replaces the file atomically, so
// an interrupted save leaves the last good one; a file that cannot be read as a record is kept
// aside and a fresh default record takes its place.

#include "flow/PlayerData.h"
#include "platform/core/Ref.h"
#include "platform/core/Result.h"
#include "platform/services/Statics.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Player;

class SaveSystem {
  public:
    // The display name of the library that holds PlayerData; written and expected on read.
    static constexpr std::string_view kLibraryName =
        "SkipperHop, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view kClassName = "PlayerData";
    // Appended to the folder as text, leading slash included.
    static constexpr std::string_view kFileName = "/SkipperHop.save";

    // The engine's persistent data folder (platform::DataFolder::Persistent()) followed by
    // kFileName; empty when there is no folder.
    static std::filesystem::path SavePath();

    // Writes the save from player (the default record when it is absent). A failure is logged
    // and the game carries on with what it has in memory.
    static void SavePlayer(platform::Ref<Player> player);
    // Writes data as the save, in the same way.
    static void SavePlayerData(const PlayerData& data);
    // The record in the save file, creating the file with the default record when it is
    // missing or damaged; nothing when the file holds another object or cannot be read.
    static std::optional<PlayerData> LoadPlayer();

    // A designer's run (--level, --level-file): progress starts from start and lives in memory
    // only; no save file is read or written until UseSaveFile().
    static void KeepInMemory(const PlayerData& start);
    // The next load starts on level, whatever the record says (the record keeps it from then).
    static void StartOnLevel(int32_t level);
    // Back to the save file, with no level forced (the state at start-up).
    static void UseSaveFile();

    // The exact bytes of the save file for data.
    static std::vector<uint8_t> Encode(const PlayerData& data);

    // Why bytes hold no progress: they are a well-formed stream of some other object (which
    // the game leaves alone), or damaged.
    struct Unreadable {
        bool otherObject = false;
        std::string why;
    };
    static platform::Result<PlayerData, Unreadable> Decode(std::span<const uint8_t> bytes);

    // No save the game writes comes near this; a larger file is treated as damaged unread.
    static constexpr size_t kMaxFileBytes = size_t{4} << 20;

  private:
    static inline std::optional<PlayerData> memory_;
    static inline std::optional<int32_t> startLevel_;
    static inline platform::StaticReset reset_{&UseSaveFile};

    static std::optional<PlayerData> LoadFromFile();
    static bool Write(const PlayerData& data, const std::filesystem::path& path);
};

}  // namespace game
