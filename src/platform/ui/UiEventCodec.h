#pragma once
// How a UI event's bound calls are written in content:
//   "onClick": [{"target": "Managers/GameManager:GameManager", "method": "NextLevel"},
//               {"target": "Canvas/Sound:SoundButton", "method": "ToggleButton"}]
// "argument" is given for methods that take one. Each method must be listed as callable by
// the target's type, and the argument must fit it; both are checked when content loads.

#include "platform/content/FieldCodec.h"
#include "platform/content/TypeRegistry.h"
#include "platform/ui/UiCall.h"

namespace platform {

template <>
struct Codec<UiEvent> {
    std::string Label() const { return "list of bound calls"; }
    Json Schema() const {
        const Json call = {{"type", "object"},
                           {"properties",
                            {{"target", ObjectPathSchema(true)},
                             {"method", {{"type", "string"}}},
                             {"argument", {{"type", {"number", "boolean", "string", "null"}}}}}},
                           {"required", {"target", "method"}},
                           {"additionalProperties", false}};
        return {{"type", "array"}, {"items", call}};
    }
    void Read(UiEvent& out, const Json& j, ReadContext& ctx) const;
    Json Write(const UiEvent& e) const;
    void Copy(UiEvent& dst, const UiEvent& src, const CloneMap& map) const;
};

}  // namespace platform
