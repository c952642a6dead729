/*
 * Replaces files through a temporary that is written, synced and renamed over the target, and
 * reads whole files under a size cap. Each system call that WriteFileAtomically makes on a file
 * goes through Ops(), so a FileOps set with SetFileOps sees the whole sequence; reading, keeping
 * aside and clearing up call the system directly. Failures travel in errno until Reason() turns
 * them into text, which is why the code saves errno around calls that clean up. The writer and
 * RemoveStaleTemporaries agree on the temporary's name through kTemporaryMark.
 */
#include "platform/services/AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

int FileOps::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t FileOps::Write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}
int FileOps::Sync(int fd) {
    return ::fsync(fd);
}
int FileOps::Close(int fd) {
    return ::close(fd);
}
int FileOps::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int FileOps::Unlink(const char* path) {
    return ::unlink(path);
}

namespace {

constexpr int kMaxKeptCopies = 1000;
constexpr std::string_view kTemporaryMark = ".tmp-";

FileOps& SystemOps() {
    static FileOps ops;
    return ops;
}
// Null selects the system calls. The pointer is not owned and has no lock, so the object set must
// outlive its use here.
FileOps* g_ops = nullptr;

FileOps& Ops() {
    return g_ops != nullptr ? *g_ops : SystemOps();
}

// Turns the mode bits from fstat into the type NotRegularReason takes; a mode with no match
// becomes unknown and reads as "something else".
std::filesystem::file_type KindOf(mode_t mode) {
    using std::filesystem::file_type;
    if (S_ISREG(mode)) return file_type::regular;
    if (S_ISDIR(mode)) return file_type::directory;
    if (S_ISFIFO(mode)) return file_type::fifo;
    if (S_ISCHR(mode)) return file_type::character;
    if (S_ISBLK(mode)) return file_type::block;
    if (S_ISSOCK(mode)) return file_type::socket;
    return file_type::unknown;
}

std::string Quote(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// Reads errno as it stands, so call it before a close or unlink that could overwrite the cause.
std::string Reason() {
    return std::strerror(errno);
}

// One write may take only part of the data: if 6 of 10 bytes go out, the next call starts at
// offset 6 with 4 left. Empty input succeeds without a write, which leaves an empty file.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = Ops().Write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in and the message does not name
            // some earlier error.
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
#ifdef __EMSCRIPTEN__
    // In the browser durable means copied into IndexedDB; the page does that in the background.
    EM_ASM(if (Module.persistFiles) Module.persistFiles(););
#endif
    const int fd = Ops().Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = Ops().Sync(fd) == 0 || errno == EINVAL;
    // Close may change errno, and the caller still has to report why the sync failed.
    const int savedErrno = errno;
    Ops().Close(fd);
    errno = savedErrno;
    return ok;
}

}  // namespace

// A null result means the system's calls were in use; passing the result back in restores what was
// there before.
FileOps* SetFileOps(FileOps* ops) {
    return std::exchange(g_ops, ops);
}

// The order of steps carries the guarantee: the data is synced before the rename, since otherwise
// a power cut could leave the target's name on incomplete contents, and the folder is synced last
// because the rename is a change to the folder.
Status WriteFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
    if (target.empty()) return Fail("cannot write a file: the path is empty");
    if (!target.has_filename()) {
        return Fail("cannot write " + Quote(target) + ": it names a folder, not a file");
    }
    // A bare name such as "save" has no parent path, and an empty path could not be opened for the
    // folder sync.
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // The temporary stays in the target's folder because a rename cannot cross file systems. The
    // += extends the file name where /= would add a path component: "save" under pid 42 gives
    // "save.tmp-42".
    std::filesystem::path temp = target;
    temp += std::string(kTemporaryMark) + std::to_string(getpid());

    // A temporary left by an earlier crash of a process with our pid may be read-only or a
    // symlink; removing it first and insisting on a fresh file sidesteps both.
    Ops().Unlink(temp.c_str());
    // The rename carries this file's mode to the target: 0644 less the umask, whatever mode the
    // old file had.
    const int fd = Ops().Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        const std::string reason = Reason();
        return Fail("cannot write " + Quote(target) + ": creating " + Quote(temp) +
                    " failed: " + reason);
    }

    // errno is read first: building the message allocates, which may disturb it.
    auto abandon = [&](const char* step) {
        const std::string reason = Reason();
        Ops().Unlink(temp.c_str());
        return Fail("cannot write " + Quote(target) + ": " + step + " " + Quote(temp) +
                    " failed: " + reason);
    };
    // For steps that fail while the descriptor is still open; errno is kept across Close so that
    // abandon names the step's own error.
    auto closeAndAbandon = [&](const char* step) {
        const int savedErrno = errno;
        Ops().Close(fd);
        errno = savedErrno;
        return abandon(step);
    };

    if (!WriteAll(fd, bytes)) return closeAndAbandon("writing");
    if (Ops().Sync(fd) != 0) return closeAndAbandon("syncing");
    // A failed close goes straight to abandon: Linux has released the descriptor by then, and
    // closing its number again could hit a file another thread has just opened.
    if (Ops().Close(fd) != 0) return abandon("closing");
    if (Ops().Rename(temp.c_str(), target.c_str()) != 0) return abandon("renaming");
    // The temporary's name is gone after the rename, so a failure here returns without abandon.
    if (!SyncFolder(folder)) {
        // The new contents are in place; only their survival across a power cut is in doubt.
        const std::string reason = Reason();
        return Fail("wrote " + Quote(target) + " but syncing folder " + Quote(folder) +
                    " failed: " + reason);
    }
    return Ok();
}

Result<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                           const ReadOptions& options) {
    // Non-blocking, so a pipe put where a file should be cannot stall the open.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const std::string reason = Reason();
        return Fail("cannot read " + Quote(path) + ": " + reason);
    }
    struct stat info {};
    // The kind and size are taken from the open descriptor rather than the path, so they describe
    // the very file that is read below.
    if (fstat(fd, &info) != 0) {
        const std::string reason = Reason();
        close(fd);
        return Fail("cannot read " + Quote(path) + ": " + reason);
    }
    const bool regular = S_ISREG(info.st_mode);
    if (options.regularOnly && !regular) {
        close(fd);
        return Fail("cannot read " + Quote(path) + ": " + NotRegularReason(KindOf(info.st_mode)));
    }
    // Refuses a large file before reading it. Only a regular file's size is trusted here; other
    // kinds meet the cap in the read loop.
    if (regular && static_cast<uintmax_t>(info.st_size) > options.maxBytes) {
        close(fd);
        return Fail("cannot read " + Quote(path) + ": its " + std::to_string(info.st_size) +
                    " bytes are more than the " + std::to_string(options.maxBytes) + " allowed");
    }
    std::vector<uint8_t> out;
    if (regular && info.st_size > 0) out.reserve(static_cast<size_t>(info.st_size));
    uint8_t buffer[64 * 1024];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // With O_NONBLOCK, a pipe that has a writer but no data yet ends here with EAGAIN instead
        // of waiting.
        if (n < 0) {
            const std::string reason = Reason();
            close(fd);
            return Fail("cannot read " + Quote(path) + ": " + reason);
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same cap.
        if (static_cast<size_t>(n) > options.maxBytes - out.size()) {
            close(fd);
            return Fail("cannot read " + Quote(path) + ": it holds more than the " +
                        std::to_string(options.maxBytes) + " bytes allowed");
        }
        // The check above keeps out.size() within maxBytes, so its subtraction cannot wrap. With a
        // cap of 100 and 90 bytes held, a read of 10 is added and one of 11 is refused.
        out.insert(out.end(), buffer, buffer + n);
    }
    close(fd);
    return out;
}

// The bytes are copied as they are: no encoding check, no newline conversion, and zero bytes stay
// in the string.
Result<std::string> ReadTextFile(const std::filesystem::path& path, size_t maxBytes) {
    Result<std::vector<uint8_t>> bytes = ReadWholeFile(path, {true, maxBytes});
    if (!bytes) return Fail(bytes.error());
    return std::string(bytes->begin(), bytes->end());
}

std::string NotRegularReason(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    const char* kind = "something else";
    switch (type) {
        case file_type::directory:
            kind = "a directory";
            break;
        case file_type::fifo:
            kind = "a named pipe";
            break;
        case file_type::character:
            kind = "a character device";
            break;
        case file_type::block:
            kind = "a block device";
            break;
        case file_type::socket:
            kind = "a socket";
            break;
        // KindOf does not produce this type; it serves callers that pass a type they found
        // themselves.
        case file_type::not_found:
            kind = "a link to nothing";
            break;
        default:
            break;
    }
    return std::string("it is ") + kind + ", not a regular file";
}

Result<std::filesystem::path> KeepFileAside(const std::filesystem::path& path) {
    for (int n = 1; n <= kMaxKeptCopies; ++n) {
        std::filesystem::path kept = path;
        kept += ".damaged-" + std::to_string(n);
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as a taken name.
        // Following it would make the name look free, and the rename would replace the link.
        if (std::filesystem::symlink_status(kept, ec).type() !=
            std::filesystem::file_type::not_found) {
            continue;
        }
        std::filesystem::rename(path, kept, ec);
        if (ec) {
            return Fail("cannot keep " + Quote(path) + " aside as " + Quote(kept) + ": " +
                        ec.message());
        }
        return kept;
    }
    return Fail("cannot keep " + Quote(path) + " aside: " + std::to_string(kMaxKeptCopies) +
                " damaged copies are kept already");
}

size_t RemoveStaleTemporaries(const std::filesystem::path& target) {
    if (!target.has_filename()) return 0;
    const std::string prefix = target.filename().string() + std::string(kTemporaryMark);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    size_t removed = 0;
    // A folder that cannot be opened leaves ec set, so the loop is skipped and the count is 0.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string digits = name.substr(prefix.size());
        // Accepts only what the writer appends, so "save.tmp-old" is left alone. At most nine
        // digits, up to 999999999, fit a 32-bit pid and keep stol from throwing.
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Our own pid cannot be mid-write while we look; another live process may be.
        const bool gone = pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH);
        // Signal 0 delivers nothing and only asks whether the process exists. ESRCH says it does
        // not; a refusal for lack of permission means it is alive, so its temporary stays.
        if (!gone) continue;
        if (unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace platform
