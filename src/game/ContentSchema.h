#pragma once
// The JSON Schema (draft 2020-12) of every JSON file of a content folder: scenes, templates,
// data assets, materials, input timelines and project.json, with each registered component's
// and data asset's fields as their tables describe them. Editors use it to complete and check
// content as it is written (content/schema/content.schema.json, made by
// `skipperhop describe-types --json-schema`).

#include "platform/content/TypeRegistry.h"

#include <nlohmann/json.hpp>

namespace game {

nlohmann::json ContentSchema(const platform::TypeRegistry& registry);

}  // namespace game
