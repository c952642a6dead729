#pragma once
// A level designer's run: one level file played alone (--level-file), and the running level
// read again from disk whenever one of its files is saved (--watch), in place, with a broken
// save shown on screen while the last good level goes on.

#include "flow/ScriptableLevelPrefabs.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentError.h"
#include "platform/core/Ref.h"
#include "platform/core/Result.h"
#include "platform/services/FileWatcher.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {
class ContentProject;
class GameObject;
class Text;
class World;
}  // namespace platform

namespace game {

// Where a --level-file lies. A file inside the content folder is named as content names it
// ("levels/X.json"); any other is named as given and read from where it lies, its own
// references still leading into the content folder.
struct LevelFile {
    std::string name;
    std::filesystem::path disk;
    bool inContent = false;
};
platform::Result<LevelFile> FindLevelFile(const std::filesystem::path& contentDir,
                                          const std::string& given);

// The level file as a catalogue entry (no fog), or what is wrong with it.
platform::Result<platform::AssetRef<ScriptableLevelPrefabs>, platform::ContentError> ReadLevelFile(
    platform::AssetDatabase& db, const LevelFile& file);

// Watches the content folder (and a level file's folder) and, before each frame, rebuilds the
// running level when a file it was built from was saved.
class LevelReloader {
  public:
    static platform::Result<std::unique_ptr<LevelReloader>> Open(
        std::filesystem::path contentDir, std::shared_ptr<platform::ContentProject> project,
        std::optional<LevelFile> levelFile);

    void Poll(platform::World& world);

  private:
    LevelReloader() = default;
    // The files (as the watchers name them) the running level was built from.
    std::set<std::string> UsedFiles() const;
    void Reload(platform::World& world, const std::vector<std::string>& saved);
    void ShowError(platform::World& world, const std::string& line);

    std::filesystem::path contentDir_;
    std::shared_ptr<platform::ContentProject> project_;
    std::optional<LevelFile> levelFile_;
    std::unique_ptr<platform::FileWatcher> content_;
    std::unique_ptr<platform::FileWatcher> outside_;  // the folder of a level file outside
    platform::Ref<platform::GameObject> errorPanel_;
    platform::Ref<platform::Text> errorText_;
};

}  // namespace game
