#pragma once

// Whole-file reads and crash-safe replacement, so a save interrupted at any point leaves either
// the old file or the new one, never a torn mix.

#include "platform/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// Writes target.tmp-<pid> beside target, syncs it, renames it over target and syncs the folder.
// On failure the temporary is removed, target keeps its old contents and the error says what
// went wrong. A failed folder sync is reported too, though the new contents are in place.
Status WriteFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes);

struct ReadOptions {
    // Refuse anything but a regular file (a folder, a device, a pipe, a symlink to one).
    bool regularOnly = false;
    // Refuse files larger than this.
    size_t maxBytes = SIZE_MAX;
};

// The file's whole contents. The open never blocks, so a pipe where a file should be cannot
// stall it.
Result<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                           const ReadOptions& options = {});

// Every text file the game reads (settings, timelines, content) comes through here: a regular
// file (a symlink to one is fine) of at most maxBytes. The error names the file, what stands
// there instead ("a directory", "a character device", ...) or the cap it passes.
Result<std::string> ReadTextFile(const std::filesystem::path& path, size_t maxBytes);

// "it is a directory, not a regular file", and so on for each kind, for errors about a path
// where a regular file should be.
std::string NotRegularReason(std::filesystem::file_type type);

// Renames a file that could not be understood to "<name>.damaged-<n>", the first n not yet
// taken, so earlier kept copies survive. Returns the new path.
Result<std::filesystem::path> KeepFileAside(const std::filesystem::path& path);

// Removes the temporaries that atomic writes of target left behind when their process died
// before the rename ("<target>.tmp-<pid>" whose process is gone). Returns how many went.
size_t RemoveStaleTemporaries(const std::filesystem::path& target);

// The system calls an atomic write is made of. The default forwards to the system; tests put
// their own in place to fail or interrupt each step in turn.
class FileOps {
  public:
    virtual ~FileOps() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
};

// Makes ops serve the atomic writes that follow (nullptr restores the system's) and returns the
// one it replaces.
FileOps* SetFileOps(FileOps* ops);

}  // namespace platform
