#include "platform/content/AssetDatabase.h"

#include "platform/content/ArrivingFiles.h"
#include "platform/content/AssetTypes.h"
#include "platform/content/DataAsset.h"
#include "platform/content/Template.h"
#include "platform/core/JsonLimits.h"
#include "platform/core/Suggest.h"
#include "platform/services/AtomicFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

namespace platform {

namespace {

// What a JSON asset file holds, told by its top-level keys.
const char* DocumentKind(const nlohmann::json& doc) {
    if (!doc.is_object()) return nullptr;
    if (doc.contains("root")) return Template::kKind;
    if (doc.contains("objects")) return "scene";
    if (doc.contains("type")) return "data asset";
    if (doc.contains("color")) return Material::kKind;
    return nullptr;
}

// The kind each JSON loader reads, so a field naming a file of another kind is told so.
const char* LoaderKind(AssetLoadFn load) {
    if (load == &Template::Load) return Template::kKind;
    if (load == &Material::Load) return Material::kKind;
    if (load == &DataAsset::Load) return "data asset";
    return nullptr;
}

// A read error without its leading "cannot read '<full path>': ", since a content error
// names the file on its own.
std::string ReadProblem(const std::string& error) {
    const size_t end = error.find("': ");
    return end == std::string::npos ? error : error.substr(end + 3);
}

bool IsBuiltin(const std::string& path) {
    return path.rfind("builtin/", 0) == 0;
}

}  // namespace

AssetDatabase::AssetDatabase(std::filesystem::path root, ProjectSettings project,
                             DocumentSource source)
    : root_(std::move(root)),
      project_(std::make_shared<const ProjectSettings>(std::move(project))),
      source_(std::move(source)) {}

std::filesystem::path AssetDatabase::Resolve(const std::string& path) const {
    const std::filesystem::path relative(path);
    bool climbs = false;
    for (const auto& part : relative) climbs = climbs || part == "..";
    if (path.empty() || relative.is_absolute() || climbs) {
        throw ContentException({path, "", "", "asset paths are relative to the content folder"});
    }
    return root_ / relative;
}

Status AssetDatabase::Exists(const std::string& path) const {
    if (IsBuiltin(path) || assets_.count(path)) return Ok();
    std::error_code ec;
    try {
        if (std::filesystem::is_regular_file(Resolve(path), ec)) return Ok();
    } catch (const ContentException& e) {
        return Fail("'" + path + "': " + e.error().message);
    }
    const auto type = std::filesystem::status(Resolve(path), ec).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none) {
        return Fail("'" + path + "': " + NotRegularReason(type));
    }
    if (ArrivingFiles::Expected(path)) return Ok();
    // What was meant is most likely a file of the same folder.
    std::vector<std::string> nearby;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(root_ / folder, ec)) {
        if (entry.is_regular_file(ec))
            nearby.push_back((folder / entry.path().filename()).generic_string());
    }
    return Fail("no asset file '" + path + "' in the content folder" + DidYouMean(path, nearby));
}

std::shared_ptr<const nlohmann::json> AssetDatabase::ReadJson(const std::string& path) const {
    // The loader of an asset reads the document its kind was told by: it is read only once.
    for (const Loading& l : loading_)
        if (l.document && l.path == path) return l.document;
    const std::filesystem::path file = Resolve(path);
    if (source_.document) {
        if (auto held = source_.document(path)) return held;
    }
    const Result<std::string> text = ReadTextFile(file, kMaxFileBytes);
    if (!text) throw ContentException({path, "", "", ReadProblem(text.error())});
    return ParseJson(*text, path);
}

std::shared_ptr<const nlohmann::json> AssetDatabase::ParseJson(std::string_view text,
                                                               const std::string& path) {
    // Depth first: everything that walks a document may then assume it is shallow.
    if (const Status shallow = CheckJsonNesting(text); !shallow) {
        throw ContentException({path, "", "", "JSON " + shallow.error()});
    }
    std::shared_ptr<nlohmann::json> parsed;
    try {
        parsed = std::make_shared<nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentException({path, "", "", "malformed JSON at " + TextPosition(text, e.byte)});
    } catch (const nlohmann::json::exception&) {
        // A number too large for any type, say; the reader names no place for those.
        throw ContentException({path, "", "", "not valid JSON (a value out of range)"});
    }
    // The parser keeps the last of two equal keys; a designer meant one of them.
    if (const Status unique = CheckJsonUniqueKeys(text); !unique) {
        throw ContentException({path, "", "", unique.error()});
    }
    // "$schema" tells an editor which schema checks the file; the game has no use for it.
    if (auto it = parsed->find("$schema"); parsed->is_object() && it != parsed->end()) {
        if (!it->is_string()) {
            throw ContentException({path, "", "$schema", "expected the schema's path or address"});
        }
        parsed->erase(it);
    }
    return parsed;
}

std::shared_ptr<Asset> AssetDatabase::Load(const std::string& path, AssetLoadFn load) {
    if (auto it = assets_.find(path); it != assets_.end()) return it->second;
    const auto same = [&](const Loading& l) { return l.path == path; };
    if (std::find_if(loading_.begin(), loading_.end(), same) != loading_.end()) {
        throw ContentException({path, "", "", "the asset refers to itself while it loads"});
    }
    std::shared_ptr<const nlohmann::json> document;
    if (const char* wanted = LoaderKind(load)) {
        document = ReadJson(path);
        const char* found = DocumentKind(*document);
        if (found && std::string_view(found) != wanted) {
            throw FieldValueError("'" + path + "' is a " + found + ", not a " + wanted);
        }
    }
    loading_.push_back({path, std::move(document)});
    std::shared_ptr<Asset> asset;
    try {
        asset = load(*this, path);
    } catch (const ContentException&) {
        loading_.pop_back();
        throw;
    } catch (const std::exception& e) {
        // A library error on strange input still ends as a content error, never a crash.
        loading_.pop_back();
        throw ContentException({path, "", "", e.what()});
    }
    loading_.pop_back();
    asset->path_ = path;
    assets_[path] = asset;
    return asset;
}

}  // namespace platform
