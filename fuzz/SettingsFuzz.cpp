// The stored settings file: whatever it holds, loading either keeps it (its values read) or
// keeps it aside as damaged, and what a load then saves loads back to the same bytes.

#include "FuzzSupport.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/StoredSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> SettingsFileBytes(const fs::path& path) {
    const auto read = platform::ReadWholeFile(path);
    if (!read) std::abort();
    return *read;
}

// One folder a process, emptied before each input.
const fs::path& SettingsFuzzFolder() {
    static const fs::path folder =
        fs::temp_directory_path() / ("skipperhop-settings-fuzz-" + std::to_string(getpid()));
    return folder;
}

}  // namespace

int fuzz::Settings(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const fs::path& folder = SettingsFuzzFolder();
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / platform::StoredSettings::kFileName;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    platform::StoredSettings first(folder);
    first.HasKey("");  // loads
    fs::path kept = file;
    kept += ".damaged-1";
    const bool damaged = fs::exists(kept);
    // Accepted files stay as they are; refused ones are moved aside whole.
    if (damaged == fs::exists(file)) std::abort();
    if (damaged && SettingsFileBytes(kept) != std::vector<uint8_t>(data, data + size)) std::abort();
    if (!first.Save()) std::abort();
    const std::vector<uint8_t> saved = SettingsFileBytes(file);

    platform::StoredSettings second(folder);
    if (!second.Save()) std::abort();
    fs::path keptAgain = file;
    keptAgain += damaged ? ".damaged-2" : ".damaged-1";
    if (fs::exists(keptAgain) || SettingsFileBytes(file) != saved) std::abort();
    fs::remove_all(folder);
    return 0;
}

#ifndef SKIPPERHOP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::Settings(data, size);
}
#endif
