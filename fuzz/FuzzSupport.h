#pragma once
// What the fuzz targets share: quiet logs and the input as text.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

// Silences the engine's log, once, so a run prints only what the fuzzer says.
void Quiet();

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
