#pragma once
// Tells which files under a folder were saved since it was last asked, without blocking: the
// designer's reload on save. A file counts once it is written and closed, or moved into place
// (editors save by writing a temporary and renaming it over the file). Linux only (inotify);
// elsewhere, the browser included, Open says it is not there.

#include "platform/core/Result.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class FileWatcher {
  public:
    // Watches folder and, with subfolders, every folder below it, as they are now and as they
    // are made.
    static Result<std::unique_ptr<FileWatcher>> Open(const std::filesystem::path& folder,
                                                     bool subfolders = true);
    virtual ~FileWatcher() = default;

    // The files saved since the last call, relative to the folder with '/', each once, sorted.
    virtual std::vector<std::string> Changed() = 0;
};

}  // namespace platform
