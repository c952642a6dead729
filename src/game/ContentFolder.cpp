/*
 * Settles on a content folder from the option, the running program's path or the build tree, in
 * that order of use. Only the installed folder is probed on disk, so the returned path may not
 * exist.
 */
#include "game/ContentFolder.h"

#include <system_error>

namespace game {

std::filesystem::path ChooseContentFolder(const std::filesystem::path& program,
                                          const std::filesystem::path& installedRelative,
                                          const std::filesystem::path& buildTree) {
    std::filesystem::path installed;
    if (!program.empty()) {
        // Works on the text alone: /opt/bin/game with ../share gives /opt/share.
        installed = (program.parent_path() / installedRelative).lexically_normal();
        std::error_code ec;
        if (std::filesystem::is_regular_file(installed / "project.json", ec)) return installed;
    }
    if (!buildTree.empty()) return buildTree;
    return installed.empty() ? installedRelative : installed;
}

std::filesystem::path DefaultContentFolder() {
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty path makes ChooseContentFolder skip the installed probe.
    if (ec) program.clear();
    return ChooseContentFolder(program, SKIPPERHOP_INSTALLED_CONTENT,
                               SKIPPERHOP_BUILD_TREE_CONTENT);
}

std::filesystem::path ContentFolderFor(const std::optional<std::string>& contentOption) {
    return contentOption ? std::filesystem::path(*contentOption) : DefaultContentFolder();
}

}  // namespace game
