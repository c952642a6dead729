#include "flow/SaveSystem.h"

#include "flow/Player.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "platform/services/MsNrbf.h"
#include "platform/services/StoredSettings.h"
#include "platform/services/Trace.h"

#include <nlohmann/json.hpp>

#include <system_error>
#include <utility>

namespace game {

namespace {

using platform::nrbf::Value;

void TraceLoad(const std::filesystem::path& path, size_t bytes, std::string_view result) {
    platform::Trace::Global().WriteLazy("load", [&] {
        return nlohmann::json{{"path", path.string()}, {"bytes", bytes}, {"result", result}};
    });
}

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
    return std::filesystem::path(folder.string() + std::string(kFileName));
}

std::vector<uint8_t> SaveSystem::Encode(const PlayerData& data) {
    platform::nrbf::ClassRecord record;
    record.className = kClassName;
    record.libraryName = kLibraryName;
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
    std::vector<uint8_t> bytes;
    platform::nrbf::Write(record, bytes, nullptr);  // every member is a primitive
    return bytes;
}

SaveSystem::Decoded SaveSystem::Decode(std::span<const uint8_t> bytes) {
    Decoded result;
    platform::nrbf::Graph graph;
    if (!platform::nrbf::Read(bytes, graph, &result.error)) return result;
    const platform::nrbf::Object& root = *graph.root();
    if (root.kind != platform::nrbf::ObjectKind::Class || root.className != kClassName ||
        root.libraryName != kLibraryName) {
        result.content = Content::OtherObject;
        result.error =
            root.kind == platform::nrbf::ObjectKind::Class
                ? "the file holds a '" + root.className + "' of '" + root.libraryName + "'"
                : "the file holds a string or an array";
        return result;
    }
    // Our own class with other members can only be damage: no version of the game wrote it.
    if (root.members.size() != 11) {
        result.error = "PlayerData has " + std::to_string(root.members.size()) + " members, not 11";
        return result;
    }
    PlayerData& data = result.data;
    std::string& error = result.error;
    const bool ok =
        Take(root, "level", data.level, error) && Take(root, "highscore", data.highscore, error) &&
        Take(root, "coins", data.coins, error) && Take(root, "maxEnergy", data.maxEnergy, error) &&
        Take(root, "energyFillrate", data.energyFillrate, error) &&
        Take(root, "maxSpeed", data.maxSpeed, error) &&
        Take(root, "acceleration", data.acceleration, error) &&
        Take(root, "deceleration", data.deceleration, error) &&
        Take(root, "vibration", data.vibration, error) &&
        Take(root, "tutorialPlayed", data.tutorialPlayed, error) &&
        Take(root, "failCounter", data.failCounter, error);
    if (!ok) {
        data = PlayerData();
        return result;
    }
    result.content = Content::Progress;
    return result;
}

bool SaveSystem::Write(const PlayerData& data, const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = Encode(data);
    std::string error;
    bool ok = !path.empty();
    if (!ok) error = "there is no data folder";
    if (ok) {
        error = platform::DataFolder(path.parent_path()).EnsureCreated();
        ok = error.empty();
    }
    ok = ok && platform::WriteFileAtomically(path, bytes, &error);
    if (!ok) platform::Log::Warning("cannot save progress: " + error);
    platform::Trace::Global().WriteLazy("save", [&] {
        return nlohmann::json{{"path", path.string()}, {"bytes", bytes.size()}, {"ok", ok}};
    });
    return ok;
}

void SaveSystem::SavePlayer(platform::Ref<Player> player) {
    Write(PlayerData(player), SavePath());
}

void SaveSystem::SavePlayerData(const PlayerData& data) {
    Write(data, SavePath());
}

std::optional<PlayerData> SaveSystem::LoadPlayer() {
    const std::filesystem::path path = SavePath();
    if (path.empty()) {
        platform::Log::Warning("cannot load progress: there is no data folder");
        TraceLoad(path, 0, "failed");
        return std::nullopt;
    }
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (ec) {
        platform::Log::Warning("cannot load progress from '" + path.string() +
                               "': " + ec.message());
        TraceLoad(path, 0, "failed");
        return std::nullopt;
    }

    std::vector<uint8_t> bytes;
    std::string error;
    bool replaced = false;
    if (exists) {
        if (!platform::ReadWholeFile(path, bytes, &error)) {
            platform::Log::Warning("cannot load progress: " + error);
            TraceLoad(path, 0, "failed");
            return std::nullopt;
        }
        Decoded decoded = Decode(bytes);
        if (decoded.content == Content::Progress) {
            TraceLoad(path, bytes.size(), "loaded");
            return decoded.data;
        }
        if (decoded.content == Content::OtherObject) {
            TraceLoad(path, bytes.size(), "otherObject");
            return std::nullopt;
        }
        // Damaged: keep it for whoever wants to look, then start over as on a first start.
        std::string keepError;
        const std::filesystem::path kept = platform::KeepFileAside(path, &keepError);
        if (kept.empty()) {
            platform::Log::Warning("save file '" + path.string() + "' is damaged (" +
                                   decoded.error + ") and " + keepError +
                                   "; progress starts from defaults");
            TraceLoad(path, bytes.size(), "damaged");
            return std::nullopt;
        }
        platform::Log::Warning("save file '" + path.string() + "' is damaged (" + decoded.error +
                               "); kept it as '" + kept.string() +
                               "' and progress starts from defaults");
        replaced = true;
    }

    if (!Write(PlayerData(), path)) {
        TraceLoad(path, 0, "failed");
        return std::nullopt;
    }
    if (!platform::ReadWholeFile(path, bytes, &error)) {
        platform::Log::Warning("cannot load progress: " + error);
        TraceLoad(path, 0, "failed");
        return std::nullopt;
    }
    Decoded decoded = Decode(bytes);
    TraceLoad(path, bytes.size(), replaced ? "replacedDamaged" : "created");
    if (decoded.content != Content::Progress) return std::nullopt;
    return decoded.data;
}

}  // namespace game
