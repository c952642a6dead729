/*
 * Turns progress into a record and back, and decides what a load does with whatever stands at the
 * save path. Saves go through Write, which stores the record in memory_ when that is set and in
 * the file otherwise; loads make the same choice in LoadPlayer. Loading a file checks its kind and
 * size, reads it within a limit, decodes it, and replaces a missing or damaged one with defaults
 * through the same Write. While another game holds the folder's writes, Write stores nothing.
 */
#include "flow/SaveSystem.h"

#include "flow/Player.h"
#include "platform/core/Printable.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "platform/services/MsNrbf.h"
#include "platform/services/StoredSettings.h"
#include "platform/services/Trace.h"

#include <nlohmann/json.hpp>

#include <new>
#include <system_error>
#include <utility>

namespace game {

namespace {

using platform::nrbf::Value;

// Each way out of a load reports here once, with a result word that tells the outcomes apart;
// bytes is 0 when no content was read.
void TraceLoad(const std::filesystem::path& path, size_t bytes, std::string_view result) {
    platform::Trace::Global().WriteLazy("load", [&] {
        return nlohmann::json{{"path", path.string()}, {"bytes", bytes}, {"result", result}};
    });
}

// Copies one member out if it holds exactly T: a float asked for as int32_t counts as the wrong
// type, with no conversion. On failure out keeps its value and error gets the reason, unless an
// earlier one is already there.
template <class T>
bool Take(const platform::nrbf::Object& object, std::string_view name, T& out, std::string& error) {
    const Value* value = object.Find(name);
    const T* typed = value ? std::get_if<T>(value) : nullptr;
    if (typed == nullptr) {
        if (error.empty()) {
            error = "PlayerData member '" + std::string(name) +
                    (value ? "' has the wrong type" : "' is missing");
        }
        return false;
    }
    out = *typed;
    return true;
}

}  // namespace

std::filesystem::path SaveSystem::SavePath() {
    const std::filesystem::path& folder = platform::DataFolder::Persistent().root();
    if (folder.empty()) return {};
    // Joining with the path operator would drop the folder on a POSIX system, since a name with a
    // leading slash is absolute there. As text, /data gives /data/SkipperHop.save.
    return std::filesystem::path(folder.string() + std::string(kFileName));
}

std::vector<uint8_t> SaveSystem::Encode(const PlayerData& data) {
    platform::nrbf::ClassRecord record;
    record.className = kClassName;
    record.libraryName = kLibraryName;
    // Names and C++ types must match what Decode takes. A twelfth field also needs a new count
    // there, and the eleven-member saves already on disk would then be treated as damaged.
    record.members = {
        {"level", data.level},
        {"highscore", data.highscore},
        {"coins", data.coins},
        {"maxEnergy", data.maxEnergy},
        {"energyFillrate", data.energyFillrate},
        {"maxSpeed", data.maxSpeed},
        {"acceleration", data.acceleration},
        {"deceleration", data.deceleration},
        {"vibration", data.vibration},
        {"tutorialPlayed", data.tutorialPlayed},
        {"failCounter", data.failCounter},
    };
    // Every member is a primitive, which the writer always accepts.
    return std::move(platform::nrbf::Write(record).value());
}

platform::Result<PlayerData, SaveSystem::Unreadable> SaveSystem::Decode(
    std::span<const uint8_t> bytes) {
    using platform::Fail;
    // The reader bounds its memory by the stream's size; running out regardless is one more
    // way for a file to be unreadable.
    try {
        const platform::Result<platform::nrbf::Graph> graph = platform::nrbf::Read(bytes);
        if (!graph) return Fail(Unreadable{false, graph.error()});
        const platform::nrbf::Object& root = *graph->root();
        // The kind is tested first, so names are compared for a class record alone. A mismatch
        // sets otherObject, which later keeps the load from writing a default record in the file's
        // place.
        if (root.kind != platform::nrbf::ObjectKind::Class || root.className() != kClassName ||
            root.libraryName() != kLibraryName) {
            return Fail(Unreadable{true, root.kind == platform::nrbf::ObjectKind::Class
                                             ? "the file holds a '" +
                                                   platform::Excerpt(root.className()) + "' of '" +
                                                   platform::Excerpt(root.libraryName()) + "'"
                                             : "the file holds a string or an array"});
        }
        // Our own class with other members can only be damage: no version of the game wrote it.
        if (root.memberCount() != 11) {
            return Fail(Unreadable{false, "PlayerData has " + std::to_string(root.memberCount()) +
                                              " members, not 11"});
        }
        PlayerData data;
        std::string error;
        // Eleven distinct names found among exactly eleven members leave no room for extras. The
        // chain stops at the first failure, so error names that member.
        const bool ok = Take(root, "level", data.level, error) &&
                        Take(root, "highscore", data.highscore, error) &&
                        Take(root, "coins", data.coins, error) &&
                        Take(root, "maxEnergy", data.maxEnergy, error) &&
                        Take(root, "energyFillrate", data.energyFillrate, error) &&
                        Take(root, "maxSpeed", data.maxSpeed, error) &&
                        Take(root, "acceleration", data.acceleration, error) &&
                        Take(root, "deceleration", data.deceleration, error) &&
                        Take(root, "vibration", data.vibration, error) &&
                        Take(root, "tutorialPlayed", data.tutorialPlayed, error) &&
                        Take(root, "failCounter", data.failCounter, error);
        if (!ok) return Fail(Unreadable{false, error});
        return data;
    } catch (const std::bad_alloc&) {
        return Fail(Unreadable{false, "reading it ran out of memory"});
    }
}

void SaveSystem::KeepInMemory(const PlayerData& start) {
    memory_ = start;
}

void SaveSystem::StartOnLevel(int32_t level) {
    startLevel_ = level;
}

// Also the callback of reset_, so a static reset returns both settings to their start-up state.
void SaveSystem::UseSaveFile() {
    memory_.reset();
    startLevel_.reset();
}

bool SaveSystem::Write(const PlayerData& data, const std::filesystem::path& path) {
    // Another game owns the folder, and was told so once at the start.
    if (platform::DataFolder::WritesHeld()) return false;
    // Encoded before the memory branch so that the trace reports the true size there too.
    const std::vector<uint8_t> bytes = Encode(data);
    if (memory_) {
        memory_ = data;
        platform::Trace::Global().WriteLazy("save", [&] {
            return nlohmann::json{
                {"path", ""}, {"bytes", bytes.size()}, {"ok", true}, {"memory", true}};
        });
        return true;
    }
    // The first step that fails sets the message: no path, then creating the folder, then the
    // write itself, which is skipped after an earlier failure.
    platform::Status written = platform::Ok();
    if (path.empty()) {
        written = platform::Fail("there is no data folder");
    } else {
        written = platform::DataFolder(path.parent_path()).EnsureCreated();
    }
    if (written) written = platform::WriteFileAtomically(path, bytes);
    const bool ok = written.ok();
    if (!ok) platform::Log::Warning("cannot save progress: " + written.error());
    platform::Trace::Global().WriteLazy("save", [&] {
        return nlohmann::json{{"path", path.string()}, {"bytes", bytes.size()}, {"ok", ok}};
    });
    return ok;
}

void SaveSystem::SavePlayer(platform::Ref<Player> player) {
    // The result can be dropped because Write has logged a failed file write itself.
    Write(PlayerData(player), SavePath());
}

void SaveSystem::SavePlayerData(const PlayerData& data) {
    Write(data, SavePath());
}

namespace {

// What stands at the save path, decided before anything is read: only a regular file of a
// sane size is worth reading; anything else there is damage.
// A failure to look is left for the read to report.
std::optional<std::string> Unfit(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_type type = std::filesystem::status(path, ec).type();
    // A type of none means the lookup itself failed. A path with nothing behind it gives
    // not_found, which the next test turns into damage.
    if (type == std::filesystem::file_type::none) return std::nullopt;
    if (type != std::filesystem::file_type::regular) return platform::NotRegularReason(type);
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    // The limit is 4 << 20, or 4194304 bytes; a file of exactly that size still passes.
    if (size > SaveSystem::kMaxFileBytes) {
        return "its " + std::to_string(size) + " bytes are more than the " +
               std::to_string(SaveSystem::kMaxFileBytes) + " a save may have";
    }
    return std::nullopt;
}

}  // namespace

std::optional<PlayerData> SaveSystem::LoadPlayer() {
    std::optional<PlayerData> data;
    if (memory_) {
        data = memory_;
        TraceLoad({}, 0, "memory");
    } else {
        data = LoadFromFile();
    }
    // A forced level is used up by the first load that yields a record: with 7 set and 3 saved,
    // that load gives 7 and the next one gives what is stored by then. An empty load leaves it
    // waiting.
    if (data && startLevel_) data->level = *std::exchange(startLevel_, std::nullopt);
    return data;
}

std::optional<PlayerData> SaveSystem::LoadFromFile() {
    const std::filesystem::path path = SavePath();
    if (path.empty()) {
        platform::Log::Warning("cannot load progress: there is no data folder");
        TraceLoad(path, 0, "failed");
        return std::nullopt;
    }
    // Saves cut short by a crash leave their temporaries; the save itself is whole.
    platform::RemoveStaleTemporaries(path);
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link counts as existing; Unfit
    // follows it, finds no regular file and reports damage instead of a first start.
    const bool exists =
        std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
    // A missing file may also set ec, which is why the error counts only when the type is
    // something other than not_found.
    if (ec && exists) {
        platform::Log::Warning("cannot load progress from '" + path.string() +
                               "': " + ec.message());
        TraceLoad(path, 0, "failed");
        return std::nullopt;
    }

    // The read carries the limit as well, since the file may change after Unfit has looked at it.
    const platform::ReadOptions bounded{true, kMaxFileBytes};
    bool replaced = false;
    if (exists) {
        std::string damage;
        size_t size = 0;
        if (std::optional<std::string> unfit = Unfit(path)) {
            damage = std::move(*unfit);
        } else {
            const platform::Result<std::vector<uint8_t>> bytes =
                platform::ReadWholeFile(path, bounded);
            // A failed read says nothing about the content, so the file stays where it is and no
            // default replaces it.
            if (!bytes) {
                platform::Log::Warning("cannot load progress: " + bytes.error());
                TraceLoad(path, 0, "failed");
                return std::nullopt;
            }
            size = bytes->size();
            auto decoded = Decode(*bytes);
            if (decoded) {
                TraceLoad(path, size, "loaded");
                return *decoded;
            }
            // With writes held, another object falls through to the branch below that leaves the
            // file untouched.
            if (decoded.error().otherObject && !platform::DataFolder::WritesHeld()) {
                // Not ours to read, but the next save would replace it: keep it first.
                const platform::Result<std::filesystem::path> kept = platform::KeepFileAside(path);
                platform::Log::Warning("save file '" + path.string() +
                                       "' holds another record than the game's (" +
                                       decoded.error().why + "); " +
                                       (kept ? "kept it as '" + kept->string() + "'"
                                             : "it may be overwritten, since " + kept.error()) +
                                       " and progress starts from defaults");
                TraceLoad(path, size, "otherObject");
                // No default record is written here; Player sets its own defaults on an empty
                // result.
                return std::nullopt;
            }
            damage = decoded.error().why;
        }
        if (platform::DataFolder::WritesHeld()) {
            // The game that owns the folder decides what becomes of the file.
            platform::Log::Warning("save file '" + path.string() + "' cannot be used (" + damage +
                                   ") and is left to the game that owns the folder; progress "
                                   "starts from defaults");
            TraceLoad(path, size, "failed");
            return std::nullopt;
        }
        // Damaged: keep it for whoever wants to look, then start over as on a first start.
        const platform::Result<std::filesystem::path> kept = platform::KeepFileAside(path);
        // Without a kept copy, returning here stops this load from overwriting the damaged file
        // with the default record.
        if (!kept) {
            platform::Log::Warning("save file '" + path.string() + "' is damaged (" + damage +
                                   ") and " + kept.error() + "; progress starts from defaults");
            TraceLoad(path, size, "damaged");
            return std::nullopt;
        }
        platform::Log::Warning("save file '" + path.string() + "' is damaged (" + damage +
                               "); kept it as '" + kept->string() +
                               "' and progress starts from defaults");
        replaced = true;
    }

    // Reached when there was no file or a damaged one was kept aside. With writes held, Write
    // refuses and the load comes back empty.
    if (!Write(PlayerData(), path)) {
        TraceLoad(path, 0, "failed");
        return std::nullopt;
    }
    // The new file is read back and decoded, so the caller gets what was really stored.
    const platform::Result<std::vector<uint8_t>> bytes = platform::ReadWholeFile(path, bounded);
    if (!bytes) {
        platform::Log::Warning("cannot load progress: " + bytes.error());
        TraceLoad(path, 0, "failed");
        return std::nullopt;
    }
    auto decoded = Decode(*bytes);
    TraceLoad(path, bytes->size(), replaced ? "replacedDamaged" : "created");
    if (!decoded) return std::nullopt;
    return *decoded;
}

}  // namespace game
