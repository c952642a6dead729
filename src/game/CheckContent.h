#pragma once
// skipperhop check-content [DIR]: every JSON file of a content folder checked on its own,
// whether anything refers to it or not, each with every mistake found in it (up to a cap per
// file), each mistake at its file:line:column with what was probably meant.

#include "platform/content/ContentError.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct ContentCheckReport {
    size_t files = 0;
    // file names are relative to the folder
    std::vector<platform::ContentError> errors;
};

// A file with more mistakes than this shows only the first ones.
inline constexpr size_t kMaxErrorsPerFile = 50;

ContentCheckReport CheckContentFolder(const std::filesystem::path& folder);

// Every mistake of the file error is in (up to the cap), checked alone as check-content checks
// it; error itself comes first when the check does not find it (a rule over several files, a
// limit of the game's own). disk is where the file is when it is not in the folder (a level
// played from elsewhere). Each error's file is its place on disk.
std::vector<platform::ContentError> EveryMistakeOf(const std::filesystem::path& folder,
                                                   const platform::ContentError& error,
                                                   const std::filesystem::path& disk = {});

// The subcommand: prints each mistake on a line and a summary; 0 when all is well, 1 when a
// file has a mistake, 2 for bad arguments.
int RunCheckContent(const std::vector<std::string>& args);

}  // namespace game
