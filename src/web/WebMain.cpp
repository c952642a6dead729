// skipperhop in the browser: the page passes the command line (the content is packed at
// /content, the saves live in an IndexedDB-backed /data) and the frame loop belongs to the
// browser from the first frame on.

#include "game/CommandLine.h"
#include "game/Program.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const platform::Result<game::Options> options = game::ParseCommandLine(args);
    if (!options) {
        std::cerr << "skipperhop: " << options.error() << "\n";
        return 2;
    }
    // Outlives main: the browser's frame loop keeps reading it after main has unwound.
    const auto* kept = new game::Options(*options);
    return game::RunProgram(*kept);
}
