#pragma once
// Limits on JSON from files. A depth check runs over the text before it is parsed, so nothing
// that walks a parsed document goes deeper than the limit and a hostile file nested a million
// deep is refused with its place instead of taking the stack. And a value shown in an error is
// written out only as far as the error shows it.

#include "platform/core/Result.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Deeper than any file we write, shallow enough for every walk over a document.
inline constexpr size_t kMaxJsonNesting = 128;

// Fails with "line L, column C: nested deeper than N" at the bracket that goes too deep.
// Strings are skipped; the text need not be valid JSON otherwise (the parser says what else is
// wrong).
Status CheckJsonNesting(std::string_view text, size_t limit = kMaxJsonNesting);

// "line L, column C" of a byte offset into text (as JSON parse errors give it).
std::string TextPosition(std::string_view text, size_t byte);

// Fails with "line L, column C: the key "k" appears twice in /path/of/the/object" at the second
// of two equal keys of one object. For text that parses as JSON (it checks nothing else).
Status CheckJsonUniqueKeys(std::string_view text);

// The value as compact JSON, cut after about maxBytes ("..." marking the cut) and on one line
// (strings and keys escaped as Excerpt does). Only what is shown is visited.
std::string JsonExcerpt(const nlohmann::json& value, size_t maxBytes = 48);

}  // namespace platform
