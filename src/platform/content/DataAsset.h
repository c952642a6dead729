#pragma once
// Base of designer-authored records outside scenes (a level catalogue entry, for one). A
// subclass registers its fields like a component does, with SKIPPERHOP_DATA_ASSET, and is
// written as {"type": "<registered name>", "fields": {...}}.

#include "platform/content/Asset.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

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
};

}  // namespace platform
