// skipperhop: parses the command line and hands over to the program.

#include "game/CheckContent.h"
#include "game/CommandLine.h"
#include "game/ContentSchema.h"
#include "game/DescribeTypes.h"
#include "game/GameTypes.h"
#include "game/Program.h"
#include "game/VerifyLevels.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Picks the mode from the first argument and returns the exit code: 0 for help, version and
// descriptions, 2 for a command line that cannot be understood, and otherwise whatever the chosen
// command returns. Anything that is not a known subcommand is parsed as options for the game
// itself.
int Run(const std::vector<std::string>& args) {
    // "skipperhop SUBCOMMAND ... --help" shows that subcommand's options.
    if (!args.empty() && (args[0] == "describe-types" || args[0] == "verify-levels") &&
        std::any_of(args.begin() + 1, args.end(),
                    [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        std::cout << game::HelpText(args[0]);
        return 0;
    }
    if (!args.empty() && args[0] == "describe-types") {
        // Each form accepts exactly one extra argument, so "describe-types --json --json-schema"
        // has three in total and is refused with 2.
        const bool asJson = args.size() == 2 && args[1] == "--json";
        const bool asSchema = args.size() == 2 && args[1] == "--json-schema";
        if (args.size() > 2 || (args.size() == 2 && !asJson && !asSchema)) {
            std::cerr << "skipperhop: describe-types takes only --json or --json-schema\n";
            return 2;
        }
        // The registry has to be filled before either description is made from it.
        game::RegisterTypes();
        if (asSchema) {
            std::cout << game::ContentSchema(platform::TypeRegistry::Global()).dump(1) << "\n";
            return 0;
        }
        const nlohmann::json types = game::DescribeTypes(platform::TypeRegistry::Global());
        // The JSON dump has no line end of its own, so one is added.
        std::cout << (asJson ? types.dump(1) + "\n" : game::DescribeTypesMarkdown(types));
        return 0;
    }
    if (!args.empty() && args[0] == "check-content") {
        // The subcommand's name is dropped; only what follows it is passed on.
        return game::RunCheckContent({args.begin() + 1, args.end()});
    }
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
    // Help is tested before version, so giving both prints the help.
    if (options->help) {
        std::cout << game::HelpText();
        return 0;
    }
    if (options->version) {
        std::cout << game::VersionText();
        return 0;
    }
    return game::RunProgram(*options);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Skips argv[0], the program's name, so args[0] in Run is the first real argument.
        return Run(game::SplitOptionValues(std::vector<std::string>(argv + 1, argv + argc)));
    } catch (const std::exception& e) {
        // Content and saves report their own errors; this is what nothing else caught, such as
        // memory running out.
        std::cerr << "skipperhop: " << e.what() << "\n";
        return 1;
    }
}
