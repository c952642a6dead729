/*
 * Checks that writing a file by way of a temporary beside it replaces the target whole, and that
 * neither success nor failure leaves the temporary behind. The tests run in a freshly emptied
 * folder and look at what is on disk afterwards. The fixture works out the temporary's name for
 * itself from the process id, so the tests depend on that naming as well as on the contents. The
 * last test needs the id of a process that has ended, which it gets by forking and reaping a
 * child.
 */
#include "platform/services/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folders.
        // Tests in one process share the name, so anything left there is removed before the folder
        // is made again.
        folder_ = std::filesystem::temp_directory_path() /
                  ("skipperhop-atomic-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        target_ = folder_ / "save.json";
        temp_ = folder_ / ("save.json.tmp-" + std::to_string(getpid()));
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::vector<uint8_t> Read(const std::filesystem::path& path) {
        Result<std::vector<uint8_t>> bytes = ReadWholeFile(path);
        // A failed read is recorded here and then yields an empty vector, so a test that expects
        // an empty file still fails.
        EXPECT_TRUE(bytes) << bytes.error();
        return bytes.value_or(std::vector<uint8_t>{});
    }

    std::filesystem::path folder_, target_, temp_;
};

TEST_F(AtomicFileTest, CreatesAndReplaces) {
    ASSERT_TRUE(WriteFileAtomically(target_, Bytes("first, and longer")));
    EXPECT_EQ(Read(target_), Bytes("first, and longer"));
    ASSERT_TRUE(WriteFileAtomically(target_, Bytes("second")));
    EXPECT_EQ(Read(target_), Bytes("second"));
    ASSERT_TRUE(WriteFileAtomically(target_, {}));
    EXPECT_TRUE(Read(target_).empty());
    EXPECT_FALSE(std::filesystem::exists(temp_));

    // Larger than one read chunk, to cover the read loop.
    std::vector<uint8_t> big(200 * 1024UL);
    // 31 is odd, so the bytes take all 256 values before repeating; i = 9 gives 279, stored as 23.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 31);
    ASSERT_TRUE(WriteFileAtomically(target_, big));
    EXPECT_EQ(Read(target_), big);
}

TEST_F(AtomicFileTest, FailuresLeaveNothingBehind) {
    const std::filesystem::path missing = folder_ / "missing" / "save.json";
    const Status intoMissing = WriteFileAtomically(missing, Bytes("x"));
    ASSERT_FALSE(intoMissing);
    EXPECT_NE(intoMissing.error().find("missing"), std::string::npos) << intoMissing.error();
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
    EXPECT_FALSE(WriteFileAtomically("", Bytes("x")));

    // Renaming over a folder fails after the temporary exists; it must be cleaned away.
    const std::filesystem::path folderTarget = folder_ / "taken";
    std::filesystem::create_directories(folderTarget / "inside");
    const Status overFolder = WriteFileAtomically(folderTarget, Bytes("x"));
    ASSERT_FALSE(overFolder);
    EXPECT_NE(overFolder.error().find("renaming"), std::string::npos) << overFolder.error();
    EXPECT_TRUE(std::filesystem::is_directory(folderTarget / "inside"));
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
    }

    const Result<std::vector<uint8_t>> absent = ReadWholeFile(folder_ / "absent");
    ASSERT_FALSE(absent);
    EXPECT_NE(absent.error().find("absent"), std::string::npos) << absent.error();
}

TEST_F(AtomicFileTest, LeftoverTemporaryDoesNotBlockTheNextWrite) {
    ASSERT_TRUE(WriteFileAtomically(target_, Bytes("old")));
    // The stream is an unnamed temporary, closed at the end of this statement, so the text is on
    // disk before the mode changes. Being longer than "new", it would leave a tail if the file
    // were reused without truncation.
    std::ofstream(temp_) << "half-written garbage from a crash, much longer than the new data";
    chmod(temp_.c_str(), 0444);
    ASSERT_TRUE(WriteFileAtomically(target_, Bytes("new")));
    EXPECT_EQ(Read(target_), Bytes("new"));
    EXPECT_FALSE(std::filesystem::exists(temp_));
}

// Only our own temporaries of that file whose process is gone are stale.
TEST_F(AtomicFileTest, RemovesTheTemporariesOfDeadProcessesOnly) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit skips the exit handlers and stdio buffers copied from the parent, so the child reports
    // no test results.
    if (child == 0) _exit(0);
    // Until it is reaped, the ended child still holds its process id and could pass for a live
    // process.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    struct Case {
        std::string name;
        bool stale;
    };
    const std::vector<Case> cases = {
        {"save.json.tmp-" + dead, true},
        {"save.json.tmp-" + std::to_string(getpid()), true},    // ours, and we are not writing
        {"save.json.tmp-" + std::to_string(getppid()), false},  // a live process may be
        {"save.json.tmp-12ab", false},
        {"save.json.tmp-", false},
        {"other.json.tmp-" + dead, false},
        {"save.json.damaged-1", false},
    };
    // The target is written before the leftovers are planted, because the write uses the temporary
    // name with our own id, which is also one of the cases.
    ASSERT_TRUE(WriteFileAtomically(target_, Bytes("whole")));
    for (const Case& c : cases) std::ofstream(folder_ / c.name) << "x";
    EXPECT_EQ(RemoveStaleTemporaries(target_), 2u);
    for (const Case& c : cases) {
        EXPECT_EQ(std::filesystem::exists(folder_ / c.name), !c.stale) << c.name;
    }
    EXPECT_EQ(Read(target_), Bytes("whole"));
}

}  // namespace
}  // namespace platform
