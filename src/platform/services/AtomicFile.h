#pragma once

// Whole-file reads and crash-safe replacement, so a save interrupted at any point leaves either
// the old file or the new one, never a torn mix.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Writes target.tmp-<pid> beside target, syncs it, renames it over target and syncs the folder.
// On failure the temporary is removed, target keeps its old contents and *error (if given)
// says what went wrong.
bool WriteFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                         std::string* error);

// Replaces out with the file's contents. On failure out is empty.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& out,
                   std::string* error);

// Renames a file that could not be understood to "<name>.damaged-<n>", the first n not yet
// taken, so earlier kept copies survive. Returns the new path, or an empty path with *error.
std::filesystem::path KeepFileAside(const std::filesystem::path& path, std::string* error);

}  // namespace platform
