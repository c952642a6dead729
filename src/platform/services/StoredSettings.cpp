/*
 * Keeps typed settings in a map that is filled from a JSON file on first use and changed only in
 * memory until Save writes it all back. Lookups, changes and Save first go through EnsureLoaded,
 * so a change is never wiped by a later load and a save never replaces a file that was not yet
 * looked at. Loading is all or nothing: one bad entry discards the rest, and the file is moved
 * aside unless writes are held. Changing the folder resets the map and lets the next use load
 * again.
 */
#include "platform/services/StoredSettings.h"

#include "platform/core/JsonLimits.h"
#include "platform/core/StdCompat.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "platform/services/Trace.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Each entry is {"int": n}, {"float": x} or {"string": s}. JSON has no NaN or infinity, so
// those floats go as {"floatBits": n}; finite ones print with enough digits to come back
// bit for bit.
nlohmann::json ToJson(const std::variant<int32_t, float, std::string>& entry) {
    // The type name is stored beside the value so that a float holding 3 comes back as a float and
    // not as an int.
    if (const auto* i = std::get_if<int32_t>(&entry)) return {{"int", *i}};
    if (const auto* f = std::get_if<float>(&entry)) {
        if (std::isfinite(*f)) return {{"float", *f}};
        // Positive infinity, for example, is stored as 2139095040, which is 0x7F800000. Keeping
        // the bits also preserves which NaN it was.
        return {{"floatBits", std::bit_cast<uint32_t>(*f)}};
    }
    return {{"string", std::get<std::string>(entry)}};
}

}  // namespace

StoredSettings::StoredSettings(std::filesystem::path folder) : folder_(std::move(folder)) {}

// The folder is compared on each call, so a caller holding on to the reference sees a folder
// change only after Global() is called again.
StoredSettings& StoredSettings::Global() {
    static StoredSettings settings(DataFolder::Persistent().root());
    if (settings.folder_ != DataFolder::Persistent().root()) {
        settings.SetFolder(DataFolder::Persistent().root());
    }
    return settings;
}

void StoredSettings::SetFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    loaded_ = false;
    entries_.clear();
}

void StoredSettings::EnsureLoaded() {
    if (loaded_) return;
    // Set before anything can fail, so a missing or unreadable file is tried once and not again on
    // every lookup.
    loaded_ = true;
    entries_.clear();
    // Without a folder the settings still work in memory; Save is what refuses.
    if (folder_.empty()) return;
    const std::filesystem::path path = FilePath();
    // Saves cut short by a crash leave their temporaries; the file itself is whole.
    RemoveStaleTemporaries(path);
    std::error_code ec;
    // No file is the normal first run, so it leaves the map empty without a warning.
    if (!std::filesystem::exists(path, ec)) return;

    // A folder, pipe or device where the file belongs, or a file far too large, is damage like
    // any other: kept aside so the next save can land.
    std::string problem;
    const std::filesystem::file_type type = std::filesystem::status(path, ec).type();
    if (!ec && type != std::filesystem::file_type::regular) problem = NotRegularReason(type);
    // Something already known not to be a regular file is never opened. The empty string stands in
    // as a successful read, and problem carries the verdict onwards.
    const Result<std::string> read =
        problem.empty() ? ReadTextFile(path, kMaxFileBytes) : Result<std::string>(std::string());
    if (!read) {
        // A failed read counts as damage only when the file is over the limit of 1048576 bytes.
        // Other failures, such as denied access, say nothing about the contents, so the file stays
        // where it is.
        const uintmax_t size = std::filesystem::file_size(path, ec);
        if (ec || size <= kMaxFileBytes) {
            Log::Warning("stored settings start empty: " + read.error());
            return;
        }
        problem = "its " + std::to_string(size) + " bytes are more than the " +
                  std::to_string(kMaxFileBytes) + " allowed";
    }
    const std::string_view text = read ? std::string_view(*read) : std::string_view();
    const Status shallow = CheckJsonNesting(text);
    // Parsing runs only on text that passed the nesting check. With exceptions turned off, bad
    // syntax yields a discarded value, which is tested below.
    const nlohmann::json document =
        problem.empty() && shallow ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
    // This case must come first: with a problem already set, document is null and would otherwise
    // be reported as not being an object.
    if (!problem.empty()) {
        // Told above.
    } else if (!shallow) {
        problem = "its JSON at " + shallow.error();
    } else if (document.is_discarded()) {
        problem = "it is not valid JSON";
    } else if (!document.is_object()) {
        problem = "it is not a JSON object";
    }
    for (auto it = document.begin(); problem.empty() && it != document.end(); ++it) {
        const nlohmann::json& entry = it.value();
        if (!entry.is_object() || entry.size() != 1) {
            problem = "entry '" + it.key() + "' is not an object with one typed value";
            break;
        }
        const std::string& type = entry.begin().key();
        const nlohmann::json& value = entry.begin().value();
        // The range is checked before narrowing, so 2147483648 is reported as unreadable and does
        // not wrap to a negative int.
        if (type == "int" && value.is_number_integer() && value.get<int64_t>() >= INT32_MIN &&
            value.get<int64_t>() <= INT32_MAX) {
            entries_[it.key()] = static_cast<int32_t>(value.get<int64_t>());
        } else if (type == "float" && value.is_number()) {
            entries_[it.key()] = value.get<float>();
        } else if (type == "floatBits" && value.is_number_unsigned() &&
                   value.get<uint64_t>() <= UINT32_MAX) {
            entries_[it.key()] = std::bit_cast<float>(static_cast<uint32_t>(value.get<uint64_t>()));
        } else if (type == "string" && value.is_string()) {
            entries_[it.key()] = value.get<std::string>();
        } else {
            problem = "entry '" + it.key() + "' has no readable int, float or string";
        }
    }
    if (problem.empty()) return;

    // Entries read before the bad one are already in the map; they go too, so defaults are never
    // mixed with half a file.
    entries_.clear();
    // Moving the file aside would itself change the folder, so it is not done while writes are
    // held.
    if (DataFolder::WritesHeld()) {
        Log::Warning("stored settings file '" + path.string() + "' is damaged (" + problem +
                     "); starting from defaults and leaving it to the game that owns the folder");
        return;
    }
    const Result<std::filesystem::path> kept = KeepFileAside(path);
    Log::Warning("stored settings file '" + path.string() + "' is damaged (" + problem +
                 "); starting from defaults, " +
                 (kept ? "kept it as '" + kept->string() + "'" : kept.error()));
}

// The pointer refers into the map and is good only until that entry is erased or the map is
// cleared. Null means the key is missing.
const StoredSettings::Entry* StoredSettings::Find(std::string_view key) {
    EnsureLoaded();
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

int32_t StoredSettings::GetInt(std::string_view key, int32_t fallback) {
    const Entry* entry = Find(key);
    // A missing key and a value of another type both end as null here. Nothing is converted:
    // GetInt on a stored 2.5f returns the fallback.
    const auto* value = entry ? std::get_if<int32_t>(entry) : nullptr;
    return value ? *value : fallback;
}

float StoredSettings::GetFloat(std::string_view key, float fallback) {
    const Entry* entry = Find(key);
    const auto* value = entry ? std::get_if<float>(entry) : nullptr;
    return value ? *value : fallback;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view fallback) {
    const Entry* entry = Find(key);
    const auto* value = entry ? std::get_if<std::string>(entry) : nullptr;
    return value ? *value : std::string(fallback);
}

void StoredSettings::SetInt(std::string_view key, int32_t value) {
    // Loading must come first, because EnsureLoaded clears the map and would drop a value set
    // before it. An existing key takes the new value even when its type differs.
    EnsureLoaded();
    entries_.insert_or_assign(std::string(key), value);
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    EnsureLoaded();
    entries_.insert_or_assign(std::string(key), value);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    EnsureLoaded();
    entries_.insert_or_assign(std::string(key), std::string(value));
}

bool StoredSettings::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void StoredSettings::DeleteKey(std::string_view key) {
    EnsureLoaded();
    if (const auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
}

void StoredSettings::DeleteAll() {
    // Loading first marks the file as read; otherwise the next lookup would bring the old entries
    // back. The file keeps them until Save.
    EnsureLoaded();
    entries_.clear();
}

void StoredSettings::WarnSaveFailed(const std::string& why) {
    if (warnedSave_) return;
    warnedSave_ = true;
    Log::Warning("cannot save stored settings: " + why);
}

bool StoredSettings::Save() {
    // Saving an untouched object must first take in the existing file, or it would be overwritten
    // with no entries.
    EnsureLoaded();
    // Held writes are an expected state, so this returns false without using up the single
    // warning.
    if (DataFolder::WritesHeld()) return false;
    if (folder_.empty()) {
        WarnSaveFailed("there is no data folder");
        return false;
    }
    if (const Status created = DataFolder(folder_).EnsureCreated(); !created) {
        WarnSaveFailed(created.error());
        return false;
    }
    // Starting from an object makes an empty map save as {}; a default json value would print
    // null, which loading treats as damage.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, entry] : entries_) document[key] = ToJson(entry);
    // Invalid UTF-8 in a string is replaced and does not throw, so such text reads back different
    // from what was set.
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    const std::filesystem::path path = FilePath();
    const Status written = WriteFileAtomically(path, bytes);
    const bool ok = written.ok();
    if (!ok) WarnSaveFailed(written.error());
    // Reached after failed writes as well, with ok false; the earlier returns leave no trace line.
    Trace::Global().WriteLazy("settingsSave", [&] {
        return nlohmann::json{{"path", path.string()}, {"bytes", bytes.size()}, {"ok", ok}};
    });
    return ok;
}

}  // namespace platform
