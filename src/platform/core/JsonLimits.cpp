#include "platform/core/JsonLimits.h"

#include "platform/core/Printable.h"

#include <algorithm>
#include <set>
#include <vector>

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

std::string TextPosition(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

Status CheckJsonUniqueKeys(std::string_view text) {
    // One entry per open bracket: an object's keys so far and its current key, or an array's
    // current index, which together spell where a duplicate sits.
    struct Level {
        bool object = false;
        bool wantKey = false;
        std::set<std::string, std::less<>> keys;
        std::string key;
        size_t index = 0;
    };
    std::vector<Level> open;
    size_t line = 1, column = 0, startLine = 0, startColumn = 0;
    bool inString = false, escaped = false;
    std::string token;
    const auto where = [&]() {
        std::string path;
        for (size_t i = 0; i + 1 < open.size(); ++i)
            path += "/" + (open[i].object ? open[i].key : std::to_string(open[i].index));
        return path.empty() ? std::string("/") : Excerpt(path, 80);
    };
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
                if (!open.empty() && open.back().object && open.back().wantKey) {
                    Level& level = open.back();
                    if (!level.keys.insert(token).second) {
                        return Fail("line " + std::to_string(startLine) + ", column " +
                                    std::to_string(startColumn) + ": the key \"" +
                                    Excerpt(token, 40) + "\" appears twice in " + where());
                    }
                    level.key = token;
                    level.wantKey = false;
                }
                continue;
            }
            token += c;
            continue;
        }
        if (c == '"') {
            inString = true;
            token.clear();
            startLine = line;
            startColumn = column;
        } else if (c == '{' || c == '[') {
            open.push_back({c == '{', c == '{', {}, {}, 0});
        } else if ((c == '}' || c == ']') && !open.empty()) {
            open.pop_back();
        } else if (c == ',' && !open.empty()) {
            if (open.back().object) open.back().wantKey = true;
            else ++open.back().index;
        }
    }
    return Ok();
}

}  // namespace platform
