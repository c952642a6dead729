#pragma once
// What the fuzz targets share: their entry points (each file also defines libFuzzer's, unless
// it is built into the corpus replay test), quiet logs and the input as text.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

// The targets, each taking one input. A fault aborts; anything else returns 0.
int Save(const uint8_t* data, size_t size);
int ContentDocument(const uint8_t* data, size_t size);
int ContentFolder(const uint8_t* data, size_t size);
int Timeline(const uint8_t* data, size_t size);
int CommandLine(const uint8_t* data, size_t size);
int Settings(const uint8_t* data, size_t size);

// Silences the engine's log, once, so a run prints only what the fuzzer says.
void Quiet();

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
