// The command line: arguments separated by NUL bytes.

#include "FuzzSupport.h"
#include "game/CommandLine.h"

#include <cstdlib>

int fuzz::CommandLine(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string_view text = fuzz::Text(data, size);
    while (!text.empty()) {
        const size_t end = text.find('\0');
        // When no NUL is left, end is npos and substr takes the rest. "a\0b" gives "a" and "b", a
        // leading NUL gives an empty first argument, and a trailing NUL adds none.
        args.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    const auto parsed = game::ParseCommandLine(args);
    // A refusal must fit on one line; aborting is how the fuzzer learns of a broken rule.
    if (!parsed && parsed.error().find('\n') != std::string::npos) std::abort();
    return 0;
}

#ifndef SKIPPERHOP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::CommandLine(data, size);
}
#endif
