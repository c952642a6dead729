#pragma once
// Which content folder a run plays when --content does not say: the installed one, found from
// the program's own path (so a tree moved elsewhere still finds it), else the source tree's for
// a program run from its build tree.

#include <filesystem>
#include <optional>
#include <string>

namespace game {

// The pure choice, for any program path: program's folder / installedRelative when it holds a
// project.json, else buildTree when one was given, else the installed place (which the run then
// reports as missing).
std::filesystem::path ChooseContentFolder(const std::filesystem::path& program,
                                          const std::filesystem::path& installedRelative,
                                          const std::filesystem::path& buildTree);

// The choice for this process (its path read from /proc/self/exe).
std::filesystem::path DefaultContentFolder();

// --content when given, else the default.
std::filesystem::path ContentFolderFor(const std::optional<std::string>& contentOption);

}  // namespace game
