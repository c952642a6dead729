#pragma once
// Text from files on its way into an error or a warning. A name, key or value may hold a
// newline, a terminal escape sequence or a megabyte of anything; printed raw it would break the
// one-line rule or drive the terminal. These make any text safe to put in a line.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The text with control characters (C0, DEL, C1) written as \n, \r, \t or \xHH (\u0080 to
// \u009f for C1), the bidirectional controls (U+061C, U+200E, U+200F, U+202A..U+202E,
// U+2066..U+2069) as \uHHHH, and bytes that are not UTF-8 as \xHH. Everything else is kept.
std::string EscapeControls(std::string_view text);

// At most maxBytes of the text (cut at a character boundary, "..." marking the cut), then
// escaped: the cut comes first, so a huge value costs no more than its excerpt.
std::string Excerpt(std::string_view text, size_t maxBytes = 48);

}  // namespace platform
