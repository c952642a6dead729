#include "platform/core/JsonLimits.h"

#include "platform/core/Printable.h"

#include <algorithm>

namespace platform {

namespace {

// Appends value to out while out is shorter than maxBytes; false once it stopped short. Each
// level writes a bracket before it goes down, so the depth is bounded by maxBytes.
bool AppendExcerpt(const nlohmann::json& value, size_t maxBytes, std::string& out) {
    if (out.size() >= maxBytes) return false;
    const auto quoted = [&](const std::string& text) {
        out += '"';
        out += Excerpt(text, maxBytes - std::min(maxBytes, out.size()));
        out += '"';
    };
    if (value.is_string()) {
        quoted(value.get_ref<const std::string&>());
    } else if (value.is_array() || value.is_object()) {
        const bool array = value.is_array();
        out += array ? '[' : '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ',';
            first = false;
            if (!array) {
                quoted(it.key());
                out += ':';
            }
            if (!AppendExcerpt(*it, maxBytes, out)) return false;
        }
        out += array ? ']' : '}';
    } else {
        out += value.dump();
    }
    return out.size() <= maxBytes;
}

}  // namespace

std::string JsonExcerpt(const nlohmann::json& value, size_t maxBytes) {
    std::string out;
    if (AppendExcerpt(value, maxBytes, out)) return out;
    if (out.size() > maxBytes) {
        size_t cut = maxBytes;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out + "...";
}

Status CheckJsonNesting(std::string_view text, size_t limit) {
    size_t depth = 0, line = 1, column = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return Fail("line " + std::to_string(line) + ", column " + std::to_string(column) +
                            ": nested deeper than " + std::to_string(limit));
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return Ok();
}

}  // namespace platform
