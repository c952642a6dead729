#pragma once
// An object hierarchy authored once and instantiated at run time (levels, effects, pooled
// items). Its file is {"root": {object}}; it is checked completely when it loads.

#include "platform/content/Asset.h"
#include "platform/content/ObjectPlan.h"

#include <string>

namespace platform {

class Template final : public Asset {
  public:
    static constexpr const char* kKind = "Template";
    std::string KindName() const override { return kKind; }
    const ObjectPlan& plan() const { return plan_; }
    size_t objectCount() const { return plan_.nodes.size(); }

    static std::shared_ptr<Asset> Load(AssetDatabase& db, const std::string& path);
    // A template from a document in memory (tests, tools); path names it in errors.
    // Throws ContentException.
    static std::shared_ptr<Template> FromDocument(AssetDatabase& db, const std::string& path,
                                                  nlohmann::json document);

  private:
    ObjectPlan plan_;
};

}  // namespace platform
