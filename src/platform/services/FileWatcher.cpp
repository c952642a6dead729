/*
 * Reports saved files by draining a non-blocking inotify descriptor each time Changed is called.
 * An inotify watch covers a single folder, so AddTree places one on each subfolder, and folders_
 * maps the watch numbers back to relative paths. Changed also extends the watches when it meets a
 * new folder, so new subfolders are only picked up while it keeps being called. Builds without
 * inotify get an Open that fails.
 */
#include "platform/services/FileWatcher.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>

namespace platform {

namespace {

// IN_MODIFY is left out because it fires on each write, when a file may be half saved.
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO;
// IN_CREATE is here for new folders; for a file it reports nothing, as the file is still to be
// written. IN_ONLYDIR makes the watch fail on anything but a folder.
constexpr uint32_t kFolderEvents = kFileEvents | IN_CREATE | IN_ONLYDIR;

class InotifyWatcher final : public FileWatcher {
  public:
    InotifyWatcher(int fd, std::filesystem::path root, bool subfolders)
        : fd_(fd), root_(std::move(root)), subfolders_(subfolders) {}
    ~InotifyWatcher() override { close(fd_); }
    InotifyWatcher(const InotifyWatcher&) = delete;
    InotifyWatcher& operator=(const InotifyWatcher&) = delete;

    // Adds a watch on folder and each folder under it; the relative name is "" for the root.
    Status AddTree(const std::string& relative) {
        // The watch goes on before the listing, so a subfolder made in between shows up in the
        // listing, the events or both.
        if (Status added = Add(relative); !added) return added;
        if (!subfolders_) return Ok();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root_ / relative, ec)) {
            if (!entry.is_directory(ec)) continue;
            const std::string name = entry.path().filename().string();
            if (Status added = AddTree(Join(relative, name)); !added) return added;
        }
        return Ok();
    }

    std::vector<std::string> Changed() override {
        std::vector<std::string> changed;
        alignas(inotify_event) char buffer[16 * 1024];
        for (;;) {
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            if (got <= 0) break;  // EAGAIN: nothing more for now
            for (ssize_t at = 0; at < got;) {
                inotify_event event;
                // Copied out so that reading the fields does not depend on the event's alignment
                // in the buffer.
                std::memcpy(&event, buffer + at, sizeof event);
                const char* name = buffer + at + sizeof(inotify_event);
                // Moves on before the checks below, so their continue cannot loop on one event.
                // len covers the name and its padding: a 16-byte header with len 16 advances by
                // 32.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
                auto folder = folders_.find(event.wd);
                // Events about a watched folder itself carry no name, and an unknown wd has no
                // path to report.
                if (folder == folders_.end() || event.len == 0) continue;
                const std::string path = Join(folder->second, name);
                // The result of AddTree is dropped: the new folder may be gone already, and the
                // remaining events still have to be read.
                if (event.mask & IN_ISDIR) {
                    // A folder made (or moved in) after the start is watched from now on.
                    if (subfolders_ && (event.mask & (IN_CREATE | IN_MOVED_TO)))
                        (void)AddTree(path);
                } else if (event.mask & kFileEvents) {
                    changed.push_back(path);
                }
            }
        }
        // unique only drops equal neighbours, so the sort has to come first.
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        return changed;
    }

  private:
    static std::string Join(const std::string& folder, const std::string& name) {
        return folder.empty() ? name : folder + "/" + name;
    }

    Status Add(const std::string& relative) {
        const std::filesystem::path where = root_ / relative;
        const int wd = inotify_add_watch(fd_, where.c_str(), kFolderEvents);
        if (wd < 0) {
            return Fail("cannot watch '" + where.string() + "': " + std::strerror(errno));
        }
        // inotify returns the same wd for a folder it already watches, so adding one again after a
        // rename within the tree updates its path here.
        folders_[wd] = relative;
        return Ok();
    }

    int fd_;
    std::filesystem::path root_;
    bool subfolders_;
    std::unordered_map<int, std::string> folders_;
};

}  // namespace

Result<std::unique_ptr<FileWatcher>> FileWatcher::Open(const std::filesystem::path& folder,
                                                       bool subfolders) {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return Fail(std::string("cannot watch files: ") + std::strerror(errno));
    // The watcher owns fd from here on, so a failing AddTree closes it through the destructor.
    auto watcher = std::make_unique<InotifyWatcher>(fd, folder, subfolders);
    if (Status added = watcher->AddTree(""); !added) return Fail(added.error());
    return std::unique_ptr<FileWatcher>(std::move(watcher));
}

}  // namespace platform

#else

namespace platform {

Result<std::unique_ptr<FileWatcher>> FileWatcher::Open(const std::filesystem::path&, bool) {
    return Fail("watching files is not available in this build");
}

}  // namespace platform

#endif
