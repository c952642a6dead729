#include "platform/services/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {
constexpr int kMaxKeptCopies = 1000;
}  // namespace

namespace {

bool Fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
}

std::string Quote(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

std::string Reason() {
    return std::strerror(errno);
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; some file systems cannot sync a folder and say EINVAL,
// which leaves nothing more we could do.
bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0 || errno == EINVAL;
    const int savedErrno = errno;
    close(fd);
    errno = savedErrno;
    return ok;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                         std::string* error) {
    if (target.empty()) return Fail(error, "cannot write a file: the path is empty");
    if (!target.has_filename()) {
        return Fail(error, "cannot write " + Quote(target) + ": it names a folder, not a file");
    }
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::filesystem::path temp = target;
    temp += ".tmp-" + std::to_string(getpid());

    // A temporary left by an earlier crash of a process with our pid may be read-only or a
    // symlink; removing it first and insisting on a fresh file sidesteps both.
    unlink(temp.c_str());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        const std::string reason = Reason();
        return Fail(error, "cannot write " + Quote(target) + ": creating " + Quote(temp) +
                               " failed: " + reason);
    }

    // errno is read first: building the message allocates, which may disturb it.
    auto abandon = [&](const char* step) {
        const std::string reason = Reason();
        unlink(temp.c_str());
        return Fail(error, "cannot write " + Quote(target) + ": " + step + " " + Quote(temp) +
                               " failed: " + reason);
    };
    auto closeAndAbandon = [&](const char* step) {
        const int savedErrno = errno;
        close(fd);
        errno = savedErrno;
        return abandon(step);
    };

    if (!WriteAll(fd, bytes)) return closeAndAbandon("writing");
    if (fsync(fd) != 0) return closeAndAbandon("syncing");
    if (close(fd) != 0) return abandon("closing");
    if (rename(temp.c_str(), target.c_str()) != 0) return abandon("renaming");
    if (!SyncFolder(folder)) {
        // The new contents are in place; only their survival across a power cut is in doubt.
        const std::string reason = Reason();
        return Fail(error, "wrote " + Quote(target) + " but syncing folder " + Quote(folder) +
                               " failed: " + reason);
    }
    return true;
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& out,
                   std::string* error) {
    out.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const std::string reason = Reason();
        return Fail(error, "cannot read " + Quote(path) + ": " + reason);
    }
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        out.reserve(static_cast<size_t>(info.st_size));
    }
    uint8_t buffer[64 * 1024];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string reason = Reason();
            close(fd);
            out.clear();
            return Fail(error, "cannot read " + Quote(path) + ": " + reason);
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    close(fd);
    return true;
}

std::filesystem::path KeepFileAside(const std::filesystem::path& path, std::string* error) {
    for (int n = 1; n <= kMaxKeptCopies; ++n) {
        std::filesystem::path kept = path;
        kept += ".damaged-" + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::symlink_status(kept, ec).type() !=
            std::filesystem::file_type::not_found) {
            continue;
        }
        std::filesystem::rename(path, kept, ec);
        if (ec) {
            if (error != nullptr) {
                *error = "cannot keep '" + path.string() + "' aside as '" + kept.string() +
                         "': " + ec.message();
            }
            return {};
        }
        return kept;
    }
    if (error != nullptr) {
        *error = "cannot keep '" + path.string() + "' aside: " + std::to_string(kMaxKeptCopies) +
                 " damaged copies are kept already";
    }
    return {};
}

}  // namespace platform
