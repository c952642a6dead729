// skipperhop: parses the command line and hands over to the program.

#include "game/CommandLine.h"
#include "game/Program.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const game::ParseResult parsed = game::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "skipperhop: " << parsed.error << "\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << game::HelpText();
        return 0;
    }
    return game::RunProgram(parsed.options);
}
