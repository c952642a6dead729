/*
 * Exercises settings storage against real files in a temporary folder. The fixture collects
 * warnings through the log sink, and the tests write settings.json, either through Save or by
 * hand, then read it with a new StoredSettings object so that values have to come from disk.
 * Damaged input must cost no more than the defaults and one warning, with the bad file kept under
 * a numbered name. The fixture's folder is removed but not created in SetUp, since the first test
 * needs it missing.
 */
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "platform/services/StoredSettings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

class StoredSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("skipperhop-settings-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        // The sink captures this, so it must not outlive the fixture; TearDown clears it. The line
        // arrives as a view and is copied into a string to keep it.
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings_.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        std::filesystem::remove_all(folder_);
    }
    void Put(const std::string& text) {
        std::filesystem::create_directories(folder_);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Put returns.
        std::ofstream(folder_ / "settings.json") << text;
    }
    // A file that cannot be opened reads as an empty string.
    std::string FileText(const std::filesystem::path& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path folder_;
    std::vector<std::string> warnings_;
};

// The folder does not exist until the first save, which creates it.
TEST_F(StoredSettingsTest, RoundTripThroughAMissingFolder) {
    // Values that text formats tend to lose: a NaN with a payload, negative zero, the smallest
    // denormal, a large number, an infinity and a fraction with no exact binary form. JSON has no
    // number syntax for NaN or infinity.
    const float odd[] = {
        std::bit_cast<float>(0x7FC0BEEFu), -0.0f, std::bit_cast<float>(1u), 1e38f, -INFINITY, 0.1f};
    {
        // This object lives in its own block, so it is gone before the second one reads the
        // folder.
        StoredSettings settings(folder_ / "nested");
        EXPECT_FALSE(settings.HasKey("level"));
        EXPECT_EQ(settings.GetInt("level", 5), 5);
        settings.SetInt("level", 12);
        settings.SetInt("min", INT32_MIN);
        for (size_t i = 0; i < std::size(odd); ++i)
            settings.SetFloat("f" + std::to_string(i), odd[i]);
        settings.SetString("name", "Ünïcode \"quoted\"");
        settings.SetInt("gone", 1);
        settings.DeleteKey("gone");
        EXPECT_TRUE(settings.Save());
    }
    StoredSettings settings(folder_ / "nested");
    EXPECT_EQ(settings.GetInt("level", 0), 12);
    EXPECT_EQ(settings.GetInt("min", 0), INT32_MIN);
    for (size_t i = 0; i < std::size(odd); ++i) {
        // Compares bits, because NaN is unequal to itself and -0.0f equals 0.0f.
        EXPECT_EQ(std::bit_cast<uint32_t>(settings.GetFloat("f" + std::to_string(i), 7.0f)),
                  std::bit_cast<uint32_t>(odd[i]))
            << i;
    }
    EXPECT_EQ(settings.GetString("name"), "Ünïcode \"quoted\"");
    EXPECT_FALSE(settings.HasKey("gone"));
    // A key read as another type than it holds gives the fallback.
    EXPECT_EQ(settings.GetFloat("level", 2.5f), 2.5f);
    EXPECT_EQ(settings.GetInt("name", -1), -1);
    // Neither the missing file nor the reads of a wrong type may warn.
    EXPECT_TRUE(warnings_.empty());

    // The game's own settings live wherever the persistent data folder is.
    DataFolder::SetPersistent(folder_ / "nested");
    EXPECT_EQ(StoredSettings::Global().GetInt("level", 0), 12);
    // Global() must follow the folder without being told to reload: the level just read as 12 is
    // gone once the folder changes.
    DataFolder::SetPersistent(folder_ / "elsewhere");
    EXPECT_FALSE(StoredSettings::Global().HasKey("level"));
}

TEST_F(StoredSettingsTest, DamagedFilesAreKeptAsideAndDefaultsApply) {
    // The value past int32 is 2^32, which would become 0 if cut to 32 bits. The last entry nests
    // 100000 arrays, enough to exhaust the stack of a parser or checker that recurses once per
    // level.
    const std::vector<std::string> damaged = {
        "{\"level\": {\"int\": 3}",      // cut short
        "[1, 2]",                        // not an object
        "{\"level\": 3}",                // untyped value
        "{\"level\": {\"int\": 1e99}}",  // not an int
        "{\"level\": {\"int\": 3, \"float\": 1}}",
        "{\"level\": {\"int\": 4294967296}}",  // past int32
        "",
        "{\"level\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        Put(damaged[i]);
        warnings_.clear();
        StoredSettings settings(folder_);
        EXPECT_EQ(settings.GetInt("level", 77), 77) << damaged[i];
        // Asserted rather than expected, since warnings_[0] is read next.
        ASSERT_EQ(warnings_.size(), 1u) << damaged[i];
        EXPECT_NE(warnings_[0].find("settings.json"), std::string::npos) << warnings_[0];
        std::filesystem::path kept = folder_ / "settings.json";
        // Copies from earlier passes stay in the folder, so the suffix counts up: the first pass
        // leaves .damaged-1 and the eighth .damaged-8. The += appends to the file name, where /
        // would add a path component.
        kept += ".damaged-" + std::to_string(i + 1);
        EXPECT_EQ(FileText(kept), damaged[i]);
        EXPECT_FALSE(std::filesystem::exists(folder_ / "settings.json"));
    }
    // A later save writes a fresh file and leaves the kept copies.
    StoredSettings settings(folder_);
    settings.SetInt("level", 2);
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(StoredSettings(folder_).GetInt("level", 0), 2);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "settings.json.damaged-1"));
}

TEST_F(StoredSettingsTest, UnwritableFolderWarnsAndKeepsValuesInMemory) {
    Put("{}");
    // A folder below a regular file cannot be created by any user, so the save fails even when the
    // tests run as root, which permission bits would not ensure.
    StoredSettings settings(folder_ / "settings.json" / "below");
    settings.SetFloat("volume", 0.5f);
    EXPECT_FALSE(settings.Save());
    EXPECT_FALSE(settings.Save());  // failing again is not told again
    EXPECT_EQ(warnings_.size(), 1u);
    EXPECT_EQ(settings.GetFloat("volume", 0.0f), 0.5f);
    settings.SetFolder(folder_);  // moving on drops what was never saved
    EXPECT_FALSE(settings.HasKey("volume"));
}

}  // namespace
}  // namespace platform
