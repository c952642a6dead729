#pragma once
// skipperhop describe-types: every registered component and data asset type with its designer
// fields (kind, default, limits) and its UI-callable methods, made from the field tables
// themselves so it always matches what content may write.

#include "platform/content/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <string>

namespace game {

// {"components": [{"name", "fields": [{"name", "kind", "default", "limits"}], "callable"}],
//  "dataAssets": [...]}, each list sorted by name.
nlohmann::json DescribeTypes(const platform::TypeRegistry& registry);

// The same as a Markdown reference, one section per type.
std::string DescribeTypesMarkdown(const nlohmann::json& types);

}  // namespace game
