// Every seed and every reproducer the fuzzers found, run through its target's checks in the
// normal test build: a fault once fixed stays fixed without a fuzzing toolchain.

#include "FuzzSupport.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

TEST(FuzzCorpus, EverySeedAndReproducerRunsClean) {
    struct Target {
        const char* folder;
        int (*run)(const uint8_t*, size_t);
    };
    const Target targets[] = {
        {"save", &fuzz::Save},
        {"content_document", &fuzz::ContentDocument},
        {"content_folder", &fuzz::ContentFolder},
        {"timeline", &fuzz::Timeline},
        {"command_line", &fuzz::CommandLine},
        {"settings", &fuzz::Settings},
    };
    for (const Target& target : targets) {
        const std::filesystem::path folder =
            std::filesystem::path(SKIPPERHOP_FUZZ_CORPUS) / target.folder;
        size_t inputs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            EXPECT_EQ(target.run(bytes.data(), bytes.size()), 0) << entry.path();
            ++inputs;
        }
        EXPECT_GT(inputs, 0u) << folder;
    }
    platform::Log::SetSink(nullptr);
}

}  // namespace
