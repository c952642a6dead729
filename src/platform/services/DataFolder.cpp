/*
 * Chooses the folder for persistent files and detects a second game running on it. The chosen
 * folder sits in one slot for the whole process, filled by SetPersistent or by the first call to
 * Persistent. The lock state is also shared by the process, not kept per DataFolder. WritesHeld
 * only reports that state, so code that saves has to ask it.
 */
#include "platform/services/DataFolder.h"

#include "platform/services/Log.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* kFolderName = "skipperhop";

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

}  // namespace

// A relative XDG_DATA_HOME is passed over, not an error: "data" with HOME "/home/a" gives
// "/home/a/.local/share/skipperhop".
Result<std::filesystem::path> ResolveDataFolder(const std::optional<std::string>& dataDirOption,
                                                const char* xdgDataHome, const char* home) {
    // An explicit option is used exactly as given, relative or not, without kFolderName added; an
    // empty one fails instead of falling through to the environment.
    if (dataDirOption) {
        if (dataDirOption->empty()) return Fail("--data-dir was given an empty path");
        return std::filesystem::path(*dataDirOption);
    }
    if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / kFolderName;
    }
    if (!IsSet(home)) {
        return Fail(
            "cannot find a data folder: HOME is not set and XDG_DATA_HOME is not an absolute "
            "path; pass --data-dir");
    }
    if (!std::filesystem::path(home).is_absolute()) {
        return Fail(std::string("cannot find a data folder: HOME '") + home +
                    "' is not an absolute path; pass --data-dir");
    }
    return std::filesystem::path(home) / ".local" / "share" / kFolderName;
}

Status DataFolder::EnsureCreated() const {
    if (root_.empty()) return Fail("data folder path is empty");
    std::error_code ec;
    std::filesystem::create_directories(root_, ec);
    if (ec) return Fail("cannot create data folder '" + root_.string() + "': " + ec.message());
    if (!std::filesystem::is_directory(root_, ec)) {
        return Fail("data folder '" + root_.string() + "' exists but is not a folder");
    }
    return Ok();
}

// A zero byte is refused because system calls take C strings and would stop at it, opening a
// shorter name than the one asked for.
std::filesystem::path DataFolder::Path(std::string_view name) const {
    const bool bad = name.empty() || name == "." || name == ".." ||
                     name.find('/') != std::string_view::npos ||
                     name.find('\0') != std::string_view::npos;
    if (bad) {
        Log::Misuse("DataFolder",
                    "file name '" + std::string(name) + "' is not a plain name inside the folder");
        return {};
    }
    return root_ / std::filesystem::path(name);
}

namespace {
std::optional<DataFolder>& PersistentSlot() {
    static std::optional<DataFolder> slot;
    return slot;
}
}  // namespace

const DataFolder& DataFolder::Persistent() {
    auto& slot = PersistentSlot();
    if (!slot) {
        const Result<std::filesystem::path> resolved =
            ResolveDataFolder(std::nullopt, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        // Without a home there is nowhere good; the working folder keeps the game running.
        slot.emplace(resolved.value_or(std::filesystem::path("skipperhop-data")));
    }
    return *slot;
}

// Replaces the folder in the slot, so call it before other code keeps references taken from
// Persistent().
void DataFolder::SetPersistent(std::filesystem::path root) {
    PersistentSlot().emplace(std::move(root));
}

namespace {
// The open descriptor is what holds the lock; -1 means none is held.
int g_lockFd = -1;
bool g_writesHeld = false;
}  // namespace

void DataFolder::LockForThisRun() const {
    // A second open of the same file conflicts with our own flock too, so without this a repeated
    // call would take this run for another game.
    Unlock();
#ifndef __EMSCRIPTEN__
    if (!EnsureCreated()) return;
    const std::filesystem::path path = root_ / ".lock";
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor, and with it the
    // lock. O_NOFOLLOW refuses a symlink at this name.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
    if (fd < 0) return;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        g_lockFd = fd;
        return;
    }
    // Read before close can change errno. Only EWOULDBLOCK means another holder; other failures
    // leave writes allowed.
    const bool taken = errno == EWOULDBLOCK;
    close(fd);
    if (!taken) return;
    g_writesHeld = true;
    Log::Warning("another game is running on the data folder '" + root_.string() +
                 "'; this one plays on without saving progress, settings or reports");
#endif
}

bool DataFolder::WritesHeld() {
    return g_writesHeld;
}

// The ".lock" file stays on disk; only the flock on it counts, not its presence.
void DataFolder::Unlock() {
    g_writesHeld = false;
    if (g_lockFd >= 0) close(g_lockFd);
    g_lockFd = -1;
}

}  // namespace platform
