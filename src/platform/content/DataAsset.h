#pragma once
// Base of designer-authored records outside scenes (a level catalogue entry, for one). A
// subclass registers its fields like a component does, with SKIPPERHOP_DATA_ASSET, and is
// written as {"type": "<registered name>", "fields": {...}}.

#include "platform/content/Asset.h"
#include "platform/content/ContentError.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class DataAsset : public Asset {
  public:
    // The registered type name of the dynamic type.
    std::string KindName() const override;
    static std::shared_ptr<Asset> Load(AssetDatabase& db, const std::string& path);
    // Reads a document already parsed, as the file at path. Throws ContentException.
    static std::shared_ptr<DataAsset> FromDocument(
        AssetDatabase& db, const std::string& path,
        const std::shared_ptr<const nlohmann::json>& doc);
    // Checks the document as FromDocument reads it, but goes on past a mistake in a key or a
    // field, so errors gets every mistake (up to cap of them), each with what was meant.
    static void CheckDocument(AssetDatabase& db, const std::string& path,
                              const std::shared_ptr<const nlohmann::json>& doc,
                              std::vector<ContentError>& errors, size_t cap);

  private:
    // Without errors the first mistake throws; with them a mistake in one key or field is
    // added (up to cap) and the reading goes on with the next.
    static std::shared_ptr<DataAsset> Read(AssetDatabase& db, const std::string& path,
                                           const nlohmann::json& doc,
                                           std::vector<ContentError>* errors, size_t cap);
};

}  // namespace platform
