#pragma once
// Where a value of a parsed JSON document was written in its text, so an error about the value
// can name its line and column as an editor counts them.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TextPlace {
    int line = 0;  // from 1; 0 when not known
    int column = 0;
};

// The keys and indices from root down to target (a value inside root), or nothing when target
// is not inside it.
std::optional<std::vector<std::string>> JsonPathTo(const nlohmann::json& root,
                                                   const nlohmann::json* target);

// Where the value at path starts in text, which parses as JSON; for a member of an object with
// atKey, where its key starts. Unknown when text has no such value.
TextPlace FindJsonPlace(std::string_view text, const std::vector<std::string>& path,
                        bool atKey = true);

}  // namespace platform
