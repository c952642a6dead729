#pragma once
// Loads assets from the content folder, once per path, and keeps them. Paths are relative to
// the folder and may not leave it. Loading checks the whole asset, so an asset that loads is
// good to use.

#include "platform/content/Asset.h"
#include "platform/content/ContentError.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/Result.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

struct ModelData;

class AssetDatabase {
  public:
    // Where the folder's files come from: its files unless a source is given. Each of a
    // source's hooks returns what it holds for a path, the parsed document or the read model,
    // or null to have the file read (a tool keeping files in memory between openings serves the
    // ones it holds).
    struct DocumentSource {
        std::function<std::shared_ptr<const nlohmann::json>(const std::string& path)> document;
        std::function<std::shared_ptr<const ModelData>(const std::string& path)> model;
    };

    AssetDatabase(std::filesystem::path root, ProjectSettings project, DocumentSource source = {});

    const std::filesystem::path& root() const { return root_; }
    const ProjectSettings& project() const { return *project_; }
    const std::shared_ptr<const ProjectSettings>& sharedProject() const { return project_; }

    // The asset at path, loaded with load if it is not loaded yet. Throws ContentException for
    // a bad asset, FieldValueError for a JSON file of another kind than load reads.
    std::shared_ptr<Asset> Load(const std::string& path, AssetLoadFn load);
    // For game code and tests: the asset, or what is wrong with it.
    template <class T>
    Result<std::shared_ptr<T>, ContentError> Get(const std::string& path);

    // The largest content file read: the biggest shipped scene is under 100 KB.
    static constexpr size_t kMaxFileBytes = size_t{16} * 1024 * 1024;

    // The parsed file; throws ContentException naming the file and, for malformed JSON, the
    // line and column. Anything but a regular file, or a file over kMaxFileBytes, is refused.
    std::shared_ptr<const nlohmann::json> ReadJson(const std::string& path) const;
    // The same for text already in memory, read as the file at path.
    static std::shared_ptr<const nlohmann::json> ParseJson(std::string_view text,
                                                           const std::string& path);
    // Whether path names a file in the folder, one on its way to it (ArrivingFiles) or a
    // built-in asset ("builtin/..."); the error says what is wrong when not.
    Status Exists(const std::string& path) const;
    // The file's place on disk; throws for a path that is absolute or climbs out with "..".
    std::filesystem::path Resolve(const std::string& path) const;
    // The model the source holds for path, or null when the file is to be read.
    std::shared_ptr<const ModelData> HeldModel(const std::string& path) const {
        return source_.model ? source_.model(path) : nullptr;
    }

    // How many assets are loaded, and each loaded one of kind T: the front end readies them
    // ahead of their first use.
    size_t loadedCount() const { return assets_.size(); }
    template <class T, class Visit>
    void ForEachLoaded(Visit&& visit) const {
        for (const auto& entry : assets_)
            if (const auto* typed = dynamic_cast<const T*>(entry.second.get())) visit(*typed);
    }

    // The chain of templates being expanded, to catch one that includes itself.
    std::vector<std::string>& expansionStack() { return expansionStack_; }

  private:
    std::filesystem::path root_;
    std::shared_ptr<const ProjectSettings> project_;
    DocumentSource source_;
    std::unordered_map<std::string, std::shared_ptr<Asset>> assets_;
    std::vector<std::string> expansionStack_;
    // The assets being loaded, innermost last, with the document each was read from.
    struct Loading {
        std::string path;
        std::shared_ptr<const nlohmann::json> document;
    };
    std::vector<Loading> loading_;
};

template <class T>
Result<std::shared_ptr<T>, ContentError> AssetDatabase::Get(const std::string& path) {
    try {
        std::shared_ptr<Asset> asset = Load(path, &T::Load);
        if (auto typed = std::dynamic_pointer_cast<T>(asset)) return typed;
        return Fail(ContentError{path, "", "", "is a " + asset->KindName()});
    } catch (const ContentException& e) {
        return Fail(e.error());
    } catch (const FieldValueError& e) {
        return Fail(ContentError{path, "", "", e.what()});
    }
}

}  // namespace platform
