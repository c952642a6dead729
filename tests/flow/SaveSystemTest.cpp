#include "flow/Player.h"
#include "flow/PlayerData.h"
#include "flow/SaveSystem.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "platform/services/MsNrbf.h"
#include "platform/services/Trace.h"
#include "support/HostileSave.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutText(Bytes& b, std::string_view s) {
    b.push_back(static_cast<uint8_t>(s.size()));  // every string here is shorter than 128
    b.insert(b.end(), s.begin(), s.end());
}

// The save file written out row by row from its record layout, independent of the writer.
Bytes ExpectedSave(int32_t level, int32_t highscore, int32_t coins, std::array<uint32_t, 5> floats,
                   bool vibration, bool tutorialPlayed, int32_t failCounter) {
    Bytes b;
    b.push_back(0);  // SerializationHeaderRecord
    Put32(b, 1);
    Put32(b, 0xFFFFFFFF);
    Put32(b, 1);
    Put32(b, 0);
    b.push_back(12);  // BinaryLibrary
    Put32(b, 2);
    PutText(b, "SkipperHop, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    b.push_back(5);  // ClassWithMembersAndTypes
    Put32(b, 1);
    PutText(b, "PlayerData");
    Put32(b, 11);
    for (auto name : {"level", "highscore", "coins", "maxEnergy", "energyFillrate", "maxSpeed",
                      "acceleration", "deceleration", "vibration", "tutorialPlayed", "failCounter"})
        PutText(b, name);
    for (int i = 0; i < 11; ++i) b.push_back(0);
    for (uint8_t t : {8, 8, 8, 11, 11, 11, 11, 11, 1, 1, 8}) b.push_back(t);
    Put32(b, 2);
    Put32(b, static_cast<uint32_t>(level));
    Put32(b, static_cast<uint32_t>(highscore));
    Put32(b, static_cast<uint32_t>(coins));
    for (uint32_t f : floats) Put32(b, f);
    b.push_back(vibration ? 1 : 0);
    b.push_back(tutorialPlayed ? 1 : 0);
    Put32(b, static_cast<uint32_t>(failCounter));
    b.push_back(11);  // MessageEnd
    return b;
}

constexpr size_t kLibraryNameBytes = 65;
const Bytes kDefaultSave = ExpectedSave(1, 0, 0, {0, 0, 0, 0, 0}, true, false, 0);
// A NaN with a payload, negative zero, the smallest denormal, a large finite and a plain value.
constexpr std::array<uint32_t, 5> kOddFloats = {0xFFC0BEEF, 0x80000000, 0x00000001,
                                                std::bit_cast<uint32_t>(1e38f),
                                                std::bit_cast<uint32_t>(3.3f)};

void ExpectDefaults(const Player& p, bool tutorialPlayed) {
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.highscore, 0);
    EXPECT_EQ(p.coins, 0);
    for (float f : {p.maxEnergy, p.energyFillrate, p.maxSpeed, p.acceleration, p.deceleration})
        EXPECT_EQ(std::bit_cast<uint32_t>(f), 0u);
    EXPECT_TRUE(p.vibration);
    EXPECT_EQ(p.tutorialPlayed, tutorialPlayed);
    EXPECT_EQ(p.failCounter, 0);
}

class SaveSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("skipperhop-save-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        platform::DataFolder::SetPersistent(folder_);
        save_ = folder_ / "SkipperHop.save";
        platform::Log::SetSink([this](platform::LogLevel level, std::string_view line) {
            if (level == platform::LogLevel::Warning) warnings_.emplace_back(line);
        });
        platform::Trace::Global().CaptureToMemory();
    }
    void TearDown() override {
        platform::Trace::Global().Close();
        platform::Log::SetSink(nullptr);
        std::filesystem::remove_all(folder_);
    }

    Player& NewPlayer() { return world_.Add<Player>("Player"); }
    Bytes Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Put(const std::filesystem::path& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::filesystem::path> Kept() {
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.path().filename().string().starts_with("SkipperHop.save.damaged-"))
                kept.push_back(entry.path());
        return kept;
    }

    testing_support::TestWorld world_;
    std::filesystem::path folder_, save_;
    std::vector<std::string> warnings_;
};

TEST_F(SaveSystemTest, FirstStartWritesTheDefaultRecord) {
    ASSERT_EQ(kDefaultSave.size(), 227 + kLibraryNameBytes);
    EXPECT_EQ(SaveSystem::SavePath().string(), folder_.string() + "/SkipperHop.save");
    Player& player = NewPlayer();
    player.LoadPlayer();
    ExpectDefaults(player, false);
    EXPECT_EQ(Read(save_), kDefaultSave);
    EXPECT_TRUE(warnings_.empty());

    const auto& lines = platform::Trace::Global().captured();
    const std::string bytes = "\"bytes\":" + std::to_string(kDefaultSave.size());
    auto traced = [&](std::string_view kind, std::string_view result) {
        for (const std::string& line : lines) {
            if (line.find("\"kind\":\"" + std::string(kind) + "\"") != std::string::npos &&
                line.find(bytes) != std::string::npos &&
                line.find(save_.string()) != std::string::npos &&
                line.find(result) != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(traced("save", "\"ok\":true"));
    EXPECT_TRUE(traced("load", "\"result\":\"created\""));

    // An absent player saves the default record too; a destroyed one counts as absent.
    Player& gone = NewPlayer();
    gone.level = 50;
    platform::Ref<Player> ref(gone);
    world_.world().DestroyImmediate(gone.gameObject());
    EXPECT_EQ(PlayerData(ref).level, 1);
    SaveSystem::SavePlayer(nullptr);
    EXPECT_EQ(Read(save_), kDefaultSave);
}

TEST_F(SaveSystemTest, ExactBytesAndBitExactRoundTrip) {
    Player& player = NewPlayer();
    player.level = 12;
    player.highscore = 9999;
    player.coins = 345;
    float* floats[] = {&player.maxEnergy, &player.energyFillrate, &player.maxSpeed,
                       &player.acceleration, &player.deceleration};
    for (size_t i = 0; i < 5; ++i) *floats[i] = std::bit_cast<float>(kOddFloats[i]);
    player.vibration = false;
    player.tutorialPlayed = true;
    player.failCounter = 3;
    const Bytes expected = ExpectedSave(12, 9999, 345, kOddFloats, false, true, 3);

    EXPECT_EQ(SaveSystem::Encode(PlayerData(&player)), expected);
    player.SavePlayer();
    EXPECT_EQ(Read(save_), expected);
    player.SavePlayer();  // two saves in a row leave what one leaves
    EXPECT_EQ(Read(save_), expected);

    Player& loaded = NewPlayer();
    loaded.LoadPlayer();
    EXPECT_EQ(loaded.level, 12);
    EXPECT_EQ(loaded.highscore, 9999);
    EXPECT_EQ(loaded.coins, 345);
    const float got[] = {loaded.maxEnergy, loaded.energyFillrate, loaded.maxSpeed,
                         loaded.acceleration, loaded.deceleration};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(std::bit_cast<uint32_t>(got[i]), kOddFloats[i]) << i;
    EXPECT_FALSE(loaded.vibration);
    EXPECT_TRUE(loaded.tutorialPlayed);
    EXPECT_EQ(loaded.failCounter, 3);
    EXPECT_EQ(Read(save_), expected);  // loading does not rewrite a good file
    EXPECT_TRUE(Kept().empty());
}

// Another record is not the game's to read, but the next save would replace it: it is kept
// aside with one warning, and the player starts from defaults with the tutorial still played.
TEST_F(SaveSystemTest, AnotherObjectIsKeptAsideWithAWarningAndLeavesTutorialPlayed) {
    auto record = [](std::string cls, std::string lib) {
        platform::nrbf::ClassRecord r{std::move(cls), std::move(lib), {}};
        r.members = {{"level", int32_t{40}}, {"coins", int32_t{7}}};
        return platform::nrbf::Write(r).value();
    };
    // A whole PlayerData stream with only its class name changed.
    Bytes renamed = kDefaultSave;
    renamed[17 + 6 + kLibraryNameBytes + 6] = 'Q';  // "PlayerData" -> "QlayerData"
    const std::vector<Bytes> others = {
        record("Settings", std::string(SaveSystem::kLibraryName)),
        record("PlayerData", "Elsewhere, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"),
        record("System.Version", ""),
        renamed,
        {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 6, 1, 0, 0, 0, 1, 'x', 11},
    };
    for (size_t i = 0; i < others.size(); ++i) {
        SCOPED_TRACE(i);
        const Bytes& other = others[i];
        Put(save_, other);
        warnings_.clear();
        Player& player = NewPlayer();
        player.level = 9;
        player.coins = 99;
        player.maxSpeed = 5.0f;
        player.vibration = false;
        player.failCounter = 4;
        player.tutorialPlayed = true;
        player.LoadPlayer();
        ExpectDefaults(player, true);
        std::filesystem::path kept = save_;
        kept += ".damaged-" + std::to_string(i + 1);
        EXPECT_EQ(Read(kept), other);
        EXPECT_FALSE(std::filesystem::exists(save_));
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_NE(warnings_[0].find("another record"), std::string::npos) << warnings_[0];
        EXPECT_NE(warnings_[0].find(kept.string()), std::string::npos) << warnings_[0];
        // What the player earns next lands in a fresh save; the kept copy stays as it was.
        player.level = 3;
        player.SavePlayer();
        EXPECT_EQ(Read(kept), other);
        EXPECT_EQ(SaveSystem::LoadPlayer()->level, 3);
    }
    EXPECT_EQ(Kept().size(), others.size());
}

TEST_F(SaveSystemTest, TruncatedFilesAreKeptAsideAndReplacedByDefaults) {
    for (size_t length = 0; length < kDefaultSave.size(); ++length) {
        // Not the default record, so a kept copy is told apart from a fresh one.
        Bytes source = ExpectedSave(12, 1, 2, kOddFloats, false, true, 3);
        source.resize(length);
        Put(save_, source);
        warnings_.clear();
        Player& player = NewPlayer();
        player.tutorialPlayed = true;
        player.LoadPlayer();
        ExpectDefaults(player, false);
        EXPECT_EQ(Read(save_), kDefaultSave) << length;
        std::filesystem::path kept = save_;
        kept += ".damaged-" + std::to_string(length + 1);
        EXPECT_EQ(Read(kept), source) << length;
        ASSERT_EQ(warnings_.size(), 1u) << length;
        EXPECT_NE(warnings_[0].find(save_.string()), std::string::npos) << warnings_[0];
        EXPECT_NE(warnings_[0].find("offset "), std::string::npos) << warnings_[0];
    }
    EXPECT_EQ(Kept().size(), kDefaultSave.size());
}

// Damage may break the stream, turn it into another object, or leave a valid PlayerData with
// other values. Whatever it does, a later save of what was loaded must reproduce the damaged
// bytes exactly when the file was accepted (HeaderId is the one field nobody reads).
TEST_F(SaveSystemTest, RandomDamageNeverCrashesAndEndsInAKnownState) {
    const Bytes original = ExpectedSave(12, 1, 2, kOddFloats, false, true, 3);
    std::mt19937 random(20240611);
    auto damage = [&] {
        Bytes damaged = original;
        const int hits = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < hits; ++i)
            damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
        return damaged;
    };
    auto sameOutsideHeaderId = [](Bytes a, const Bytes& b) {
        if (a.size() != b.size()) return false;
        std::copy(b.begin() + 5, b.begin() + 9, a.begin() + 5);
        return a == b;
    };

    int damagedCount = 0, progressCount = 0;
    for (int variant = 0; variant < 5000; ++variant) {
        const Bytes damaged = damage();
        const auto decoded = SaveSystem::Decode(damaged);
        if (decoded) {
            ++progressCount;
            EXPECT_TRUE(sameOutsideHeaderId(SaveSystem::Encode(*decoded), damaged));
        } else {
            if (!decoded.error().otherObject) ++damagedCount;
            EXPECT_FALSE(decoded.error().why.empty());
        }
    }
    EXPECT_GT(damagedCount, 2500);
    EXPECT_GT(progressCount, 100);

    // A smaller share goes through the file, where each outcome leaves its own traces.
    for (int variant = 0; variant < 200; ++variant) {
        const Bytes damaged = damage();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Put(save_, damaged);
        Player& player = NewPlayer();
        player.tutorialPlayed = true;
        player.LoadPlayer();
        const std::vector<std::filesystem::path> kept = Kept();
        if (!kept.empty()) {
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(Read(kept[0]), damaged);
            // Another object is only kept; damage is replaced by the defaults.
            const bool otherObject = SaveSystem::Decode(damaged).error().otherObject;
            if (otherObject) {
                EXPECT_FALSE(std::filesystem::exists(save_)) << variant;
            } else {
                EXPECT_EQ(Read(save_), kDefaultSave) << variant;
            }
            ExpectDefaults(player, otherObject);
            continue;
        }
        EXPECT_EQ(Read(save_), damaged) << variant;
        EXPECT_TRUE(sameOutsideHeaderId(SaveSystem::Encode(PlayerData(&player)), damaged))
            << "a save the game neither keeps aside nor replaces is progress";
    }
}

TEST_F(SaveSystemTest, FailedOrInterruptedSavesKeepThePreviousSave) {
    Player& player = NewPlayer();
    player.level = 3;
    player.SavePlayer();
    const Bytes first = Read(save_);

    // The save is replaced by a rename: a second name for the old file still sees it whole,
    // where truncating and rewriting in place would have changed it.
    const std::filesystem::path oldInode = folder_ / "old-save";
    std::filesystem::create_hard_link(save_, oldInode);
    player.level = 4;
    player.SavePlayer();
    EXPECT_EQ(Read(oldInode), first);
    // level is the first value, after the header, library and class records.
    EXPECT_EQ(Read(save_)[17 + 6 + kLibraryNameBytes + 165], 4);

    // A crash between writing the temporary and renaming it leaves a stray temporary beside
    // an intact save; loading ignores it.
    Bytes half = first;
    half.resize(40);
    Put(folder_ / "SkipperHop.save.tmp-999999", half);
    Player& reloaded = NewPlayer();
    reloaded.LoadPlayer();
    EXPECT_EQ(reloaded.level, 4);

    // A save that cannot land (the name is taken by a folder) warns and changes nothing.
    std::filesystem::remove(save_);
    std::filesystem::create_directories(save_ / "blocker");
    warnings_.clear();
    player.level = 5;
    player.SavePlayer();
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("cannot save progress"), std::string::npos) << warnings_[0];
    EXPECT_TRUE(std::filesystem::is_directory(save_ / "blocker"));
    EXPECT_EQ(player.level, 5);
    // Nor can it be read: the defaults apply and the game goes on.
    warnings_.clear();
    player.LoadPlayer();
    ExpectDefaults(player, false);
    EXPECT_FALSE(warnings_.empty());

    // A data folder that cannot be created: saving and loading both warn and carry on.
    Put(folder_ / "plain-file", {1});
    platform::DataFolder::SetPersistent(folder_ / "plain-file" / "inner");
    warnings_.clear();
    player.level = 8;
    player.SavePlayer();
    player.LoadPlayer();
    ExpectDefaults(player, false);
    EXPECT_EQ(warnings_.size(), 2u);
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-" + std::to_string(getpid())),
                  std::string::npos);
}

// Files that cost far more to read than their size, and things at the save's name that are no
// file to read: each is damage, kept aside with a warning, and the game starts from defaults.
TEST_F(SaveSystemTest, HostileSavesAreKeptAsideAndReplaced) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* why;  // in the warning
        bool isSymlink;
    };
    const std::vector<Case> cases = {
        {"155 KB of objects copying long names",
         [&] { Put(save_, testing_support::AmplifyingSave(155 * 1024UL, 60 * 1024UL)); },
         "root object id 999999 is never defined", false},
        {"1 MB of objects copying long names",
         [&] { Put(save_, testing_support::AmplifyingSave(1024 * 1024UL, 100 * 1024UL)); },
         "root object id 999999 is never defined", false},
        {"a run of nulls far larger than the file",
         [&] {
             Bytes b = ExpectedSave(1, 0, 0, {}, true, false, 0);
             b.resize(17);  // the header alone
             b.insert(b.end(), {16, 2, 0, 0, 0, 0, 0, 16, 0, 14, 0, 0, 16, 0, 11});
             Put(save_, b);
         },
         "bytes of memory to hold", false},
        {"a symlink to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", save_); },
         "not a regular file", true},
        {"a folder", [&] { std::filesystem::create_directories(save_ / "inside"); },
         "not a regular file", false},
        {"larger than any save",
         [&] { std::filesystem::resize_file(save_, SaveSystem::kMaxFileBytes + 1); },
         "a save may have", false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        if (std::string_view(c.name) == "larger than any save") Put(save_, {});
        c.make();
        warnings_.clear();
        Player& player = NewPlayer();
        player.level = 9;
        player.LoadPlayer();
        ExpectDefaults(player, false);
        EXPECT_EQ(Read(save_), kDefaultSave) << c.name;
        const std::vector<std::filesystem::path> kept = Kept();
        ASSERT_EQ(kept.size(), 1u) << c.name;
        EXPECT_EQ(std::filesystem::is_symlink(kept[0]), c.isSymlink) << c.name;
        ASSERT_EQ(warnings_.size(), 1u) << c.name;
        EXPECT_NE(warnings_[0].find("is damaged"), std::string::npos) << warnings_[0];
        EXPECT_NE(warnings_[0].find(c.why), std::string::npos) << c.name << ": " << warnings_[0];
    }
}

// Stands between the atomic save and the system: every call is passed on and named, the chosen
// one fails or kills the process instead, and before each call the save on disk must still be
// exactly the old one until the rename, and the new one from then on.
class InjectedFileOps : public platform::FileOps {
  public:
    enum class Act { Pass, Fail, ShortThenFail, ShortThenPass, Kill, KillMidWrite };

    InjectedFileOps(std::filesystem::path save, Bytes before, Bytes after)
        : save_(std::move(save)), before_(std::move(before)), after_(std::move(after)) {}

    // Acts at the nth call (from 0) the save makes.
    void ActAt(size_t n, Act act, int error = EIO) {
        at_ = n;
        act_ = act;
        errno_ = error;
    }
    const std::vector<std::string>& calls() const { return calls_; }
    const std::vector<std::string>& violations() const { return violations_; }

    int Open(const char* path, int flags, mode_t mode) override {
        const std::string what = Kind(path);
        if (Intercept("open " + what)) return -1;
        const int fd = FileOps::Open(path, flags, mode);
        if (fd >= 0) fds_[fd] = what;
        return fd;
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        const size_t n = calls_.size();
        if (n == at_ && size > 1 && act_ != Act::Fail && act_ != Act::Kill) {
            calls_.push_back("write " + fds_[fd]);
            Check();
            const ssize_t half = FileOps::Write(fd, data, size / 2);
            if (act_ == Act::KillMidWrite) raise(SIGKILL);
            if (act_ == Act::ShortThenFail) ++at_;  // the write of the rest fails
            return half;
        }
        if (Intercept("write " + fds_[fd])) return -1;
        return FileOps::Write(fd, data, size);
    }
    int Sync(int fd) override { return Intercept("fsync " + fds_[fd]) ? -1 : FileOps::Sync(fd); }
    int Close(int fd) override {
        if (Intercept("close " + fds_[fd])) {
            FileOps::Close(fd);  // a failed close still releases the descriptor
            return -1;
        }
        return FileOps::Close(fd);
    }
    int Rename(const char* from, const char* to) override {
        if (Intercept("rename " + Kind(from) + " over " + Kind(to))) return -1;
        const int result = FileOps::Rename(from, to);
        renamed_ = renamed_ || result == 0;
        return result;
    }
    int Unlink(const char* path) override {
        if (Intercept("unlink " + Kind(path))) return -1;
        return FileOps::Unlink(path);
    }

  private:
    std::string Kind(const std::filesystem::path& path) const {
        if (path == save_) return "save";
        if (path == save_.parent_path()) return "folder";
        if (path.string().starts_with(save_.string() + ".tmp-")) return "temporary";
        return path.string();
    }
    void Check() {
        std::ifstream in(save_, std::ios::binary);
        const Bytes now{std::istreambuf_iterator<char>(in), {}};
        if (now != (renamed_ ? after_ : before_)) {
            violations_.push_back("the save was " +
                                  std::string(renamed_ ? "not the new one" : "changed") +
                                  " before " + calls_.back());
        }
    }
    // Records the call; true when it is to fail.
    bool Intercept(const std::string& call) {
        const bool here = calls_.size() == at_;
        calls_.push_back(call);
        Check();
        if (!here || act_ == Act::Pass) return false;
        if (act_ == Act::Kill) raise(SIGKILL);
        errno = errno_;
        return true;
    }

    std::filesystem::path save_;
    Bytes before_, after_;
    std::map<int, std::string> fds_;
    std::vector<std::string> calls_, violations_;
    size_t at_ = SIZE_MAX;
    Act act_ = Act::Pass;
    int errno_ = EIO;
    bool renamed_ = false;
};

class AtomicSaveFaults : public SaveSystemTest {
  protected:
    void SetUp() override {
        SaveSystemTest::SetUp();
        Put(save_, kOld);
    }
    void TearDown() override {
        platform::SetFileOps(nullptr);
        SaveSystemTest::TearDown();
    }
    // The temporaries beside the save.
    std::vector<std::string> Temporaries() {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos)
                found.push_back(entry.path().filename().string());
        return found;
    }
    // The next start finds the save whole, holding level, and nothing left over.
    void ExpectNextStartReads(int32_t level, const std::string& label) {
        const std::optional<PlayerData> loaded = SaveSystem::LoadPlayer();
        ASSERT_TRUE(loaded.has_value()) << label;
        EXPECT_EQ(loaded->level, level) << label;
        EXPECT_TRUE(Temporaries().empty()) << label << ": " << Temporaries()[0];
        EXPECT_TRUE(Kept().empty()) << label;
    }

    const Bytes kOld = ExpectedSave(7, 1, 2, kOddFloats, false, true, 3);
};

// The order of a save: nothing touches the save itself but the rename, and the temporary's
// data is on the disk before the rename makes it the save.
TEST_F(AtomicSaveFaults, WritesSyncsThenRenames) {
    InjectedFileOps ops(save_, kOld, kDefaultSave);
    platform::SetFileOps(&ops);
    SaveSystem::SavePlayer(nullptr);
    EXPECT_EQ(ops.calls(), (std::vector<std::string>{
                               "unlink temporary", "open temporary", "write temporary",
                               "fsync temporary", "close temporary", "rename temporary over save",
                               "open folder", "fsync folder", "close folder"}));
    EXPECT_TRUE(ops.violations().empty()) << ops.violations()[0];
    EXPECT_EQ(Read(save_), kDefaultSave);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(AtomicSaveFaults, EveryStepFailingLeavesAWholeSave) {
    using Act = InjectedFileOps::Act;
    struct Case {
        const char* step;
        size_t call;
        Act act;
        int error;
        const char* warning;  // empty: the save succeeds
        bool landed;          // the new save is in place afterwards
    };
    const std::vector<Case> cases = {
        {"open", 1, Act::Fail, EACCES, "creating", false},
        {"write", 2, Act::Fail, ENOSPC, "writing", false},
        {"short write, then no space", 2, Act::ShortThenFail, ENOSPC, "writing", false},
        {"short write, then the rest", 2, Act::ShortThenPass, 0, "", true},
        {"fsync", 3, Act::Fail, EIO, "syncing", false},
        {"close", 4, Act::Fail, EIO, "closing", false},
        {"rename", 5, Act::Fail, EXDEV, "renaming", false},
        {"folder open", 6, Act::Fail, EMFILE, "syncing folder", true},
        {"folder fsync", 7, Act::Fail, EIO, "syncing folder", true},
    };
    for (const Case& c : cases) {
        Put(save_, kOld);
        warnings_.clear();
        InjectedFileOps ops(save_, kOld, kDefaultSave);
        ops.ActAt(c.call, c.act, c.error);
        platform::SetFileOps(&ops);
        SaveSystem::SavePlayer(nullptr);
        platform::SetFileOps(nullptr);

        EXPECT_TRUE(ops.violations().empty()) << c.step << ": " << ops.violations()[0];
        EXPECT_EQ(Read(save_), c.landed ? kDefaultSave : kOld) << c.step;
        if (c.warning[0] == '\0') {
            EXPECT_TRUE(warnings_.empty()) << c.step << ": " << warnings_[0];
        } else {
            ASSERT_EQ(warnings_.size(), 1u) << c.step;
            EXPECT_NE(warnings_[0].find(std::string(c.warning)), std::string::npos)
                << c.step << ": " << warnings_[0];
            EXPECT_NE(warnings_[0].find(std::strerror(c.error)), std::string::npos)
                << c.step << ": " << warnings_[0];
        }
        ExpectNextStartReads(c.landed ? 1 : 7, c.step);
    }
}

// A process killed at any call of the save, or halfway through its write, leaves the old save
// or the new one; the next start reads it and clears the dead process's temporary away.
TEST_F(AtomicSaveFaults, KilledAtEveryStepLeavesAWholeSave) {
    using Act = InjectedFileOps::Act;
    struct Case {
        size_t call;
        Act act;
    };
    std::vector<Case> cases;
    for (size_t call = 0; call < 9; ++call) cases.push_back({call, Act::Kill});
    cases.push_back({2, Act::KillMidWrite});
    for (const Case& c : cases) {
        Put(save_, kOld);
        const std::string label =
            "call " + std::to_string(c.call) + (c.act == Act::KillMidWrite ? " (mid-write)" : "");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            InjectedFileOps ops(save_, kOld, kDefaultSave);
            ops.ActAt(c.call, c.act);
            platform::SetFileOps(&ops);
            SaveSystem::SavePlayer(nullptr);
            _exit(3);  // not killed: the case is wrong
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << label;
        const bool renamed = c.call > 5;
        EXPECT_EQ(Read(save_), renamed ? kDefaultSave : kOld) << label;
        ExpectNextStartReads(renamed ? 1 : 7, label);
    }
}

}  // namespace
}  // namespace game
