// skipperhop: parses the command line and hands over to the program.

#include "game/CommandLine.h"
#include "game/Program.h"
#include "game/VerifyLevels.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "verify-levels") {
        const auto verify = game::ParseVerifyCommandLine({args.begin() + 1, args.end()});
        if (!verify) {
            std::cerr << "skipperhop: " << verify.error() << "\n";
            return 2;
        }
        return game::RunVerifyLevels(*verify);
    }
    const platform::Result<game::Options> options = game::ParseCommandLine(args);
    if (!options) {
        std::cerr << "skipperhop: " << options.error() << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << game::HelpText();
        return 0;
    }
    return game::RunProgram(*options);
}
