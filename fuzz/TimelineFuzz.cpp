// The input timeline: parsed, then fed frame by frame into an input state.

#include "FuzzSupport.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"

#include <cstdlib>

int fuzz::Timeline(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    auto script = platform::ScriptedInput::Parse(fuzz::Text(data, size), "fuzz.json");
    if (!script) {
        const std::string& error = script.error();
        // One line, and it says which file.
        if (error.find('\n') != std::string::npos || error.rfind("fuzz.json", 0) != 0) {
            std::abort();
        }
        return 0;
    }
    platform::InputState input;
    for (int64_t frame = 0; frame < 8; ++frame) script->Feed(input, frame);
    return 0;
}

#ifndef SKIPPERHOP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::Timeline(data, size);
}
#endif
