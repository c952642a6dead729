#pragma once

// Where the game keeps what must survive between runs (saves, settings). Resolution is a pure
// function of its inputs so every branch can be tested without touching the environment.

#include "platform/core/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// --data-dir wins, then $XDG_DATA_HOME/skipperhop (only if absolute, as XDG requires), then
// $HOME/.local/share/skipperhop. Pass getenv() results straight in; nullptr means unset.
Result<std::filesystem::path> ResolveDataFolder(const std::optional<std::string>& dataDirOption,
                                                const char* xdgDataHome, const char* home);

class DataFolder {
  public:
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }

    // Creates the folder and its parents.
    Status EnsureCreated() const;

    // The path of a file directly inside the folder. A name that would reach outside it (empty,
    // "..", containing a slash) is reported as misuse and yields an empty path, which every
    // file operation then refuses.
    std::filesystem::path Path(std::string_view name) const;

    // The app's persistent data folder for this run: set by the program from --data-dir and
    // the environment; until then resolved from the environment alone.
    static const DataFolder& Persistent();
    static void SetPersistent(std::filesystem::path root);

    // Takes an advisory lock (flock on the folder's ".lock" file) held to the end of the run,
    // so two games never write progress into one folder. When another running game holds it,
    // this run says so in one line and writes nothing there: WritesHeld() is true from then on.
    // Creates the folder first; a folder that cannot be made or locked is left to the writes to
    // report.
    void LockForThisRun() const;
    static bool WritesHeld();
    // Lets the lock go, for tests and for a run that ends.
    static void Unlock();

  private:
    std::filesystem::path root_;
};

}  // namespace platform
