#pragma once
// Reading and setting designer fields of live components by name, as an editor, a test or
// a debugging tool does it, and calling their UI-callable methods. Paths in values lead to
// objects of the component's own scene first, then of the other open scenes; asset paths
// go through the world's content project.

#include "platform/content/ContentError.h"
#include "platform/core/Result.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform {

class Component;
class GameObject;
class World;

// Sets the field, then calls the component's onEditorValidate. An error names the object
// path and the field; the field keeps its value.
Result<void, ContentError> SetField(Component& component, std::string_view field,
                                    const nlohmann::json& value);
// The value as the dump writes it; an error for an unknown field.
Result<nlohmann::json, ContentError> GetField(const Component& component, std::string_view field);
// Calls a method the component's table lists as callable. A method that takes an object gets
// object when given, else the object at the path argument names (an error when none is there).
Result<void, ContentError> CallMethod(Component& component, std::string_view method,
                                      const nlohmann::json& argument = nullptr,
                                      GameObject* object = nullptr);

// The object at "Root/Child/Grandchild" in the open scenes (preferring scene roots of
// preferred's scene), active or not; null when there is none.
GameObject* FindByPath(World& world, std::string_view path, const GameObject* preferred = nullptr);

}  // namespace platform
