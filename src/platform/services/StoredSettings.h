#pragma once

// Small key → int / float / string settings that outlive the run, kept as one JSON file in the
// data folder. Read on first use, written whole and atomically on Save(), so a crash leaves
// the previous file; a file that cannot be understood is kept aside and the defaults apply.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class StoredSettings {
  public:
    static constexpr std::string_view kFileName = "settings.json";

    // Settings kept in folder/settings.json; nothing is read until the first use.
    explicit StoredSettings(std::filesystem::path folder);

    // The game's settings, kept in the engine's persistent data folder; when that folder is
    // changed, the settings follow it (dropping unsaved values) at their next use.
    static StoredSettings& Global();
    // Switches to another folder, dropping unsaved values; the new file is read lazily.
    void SetFolder(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path FilePath() const { return folder_ / kFileName; }
    // A few hundred small entries take a few kilobytes; anything near this is not ours.
    static constexpr size_t kMaxFileBytes = size_t{1024} * 1024;

    // A getter returns the fallback when the key is missing or holds another type.
    int32_t GetInt(std::string_view key, int32_t fallback = 0);
    float GetFloat(std::string_view key, float fallback = 0.0f);
    std::string GetString(std::string_view key, std::string_view fallback = {});
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every value (creating the folder); false, with a warning logged, when it cannot.
    bool Save();

  private:
    using Entry = std::variant<int32_t, float, std::string>;

    void EnsureLoaded();
    const Entry* Find(std::string_view key);
    // A save that fails once (a full disk, a read-only folder) fails again; it is told once.
    void WarnSaveFailed(const std::string& why);

    std::filesystem::path folder_;
    bool loaded_ = false;
    bool warnedSave_ = false;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace platform
