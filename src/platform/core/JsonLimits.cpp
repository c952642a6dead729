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

namespace {

// What the two checks read of JSON text: each string whole (its raw contents, escapes as
// written), each bracket and each comma outside strings, with where it starts.
struct JsonMark {
    char c;  // '"' for a string
    std::string_view text;
    size_t line = 0, column = 0;
    std::string Where() const {
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }
};

// Hands every mark to visit in order; the first failure it returns stops the walk.
template <class Visit>
Status ScanJson(std::string_view text, Visit&& visit) {
    size_t line = 1, column = 0, start = 0;
    JsonMark string{'"', {}, 0, 0};
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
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
                string.text = text.substr(start, i - start);
                if (Status seen = visit(string); !seen) return seen;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            start = i + 1;
            string.line = line;
            string.column = column;
        } else if (c == '[' || c == '{' || c == ']' || c == '}' || c == ',') {
            if (Status seen = visit(JsonMark{c, {}, line, column}); !seen) return seen;
        }
    }
    return Ok();
}

}  // namespace

Status CheckJsonNesting(std::string_view text, size_t limit) {
    size_t depth = 0;
    return ScanJson(text, [&](const JsonMark& mark) -> Status {
        if (mark.c == '[' || mark.c == '{') {
            if (++depth > limit)
                return Fail(mark.Where() + ": nested deeper than " + std::to_string(limit));
        } else if ((mark.c == ']' || mark.c == '}') && depth > 0) {
            --depth;
        }
        return Ok();
    });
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
    const auto where = [&]() {
        std::string path;
        for (size_t i = 0; i + 1 < open.size(); ++i)
            path += "/" + (open[i].object ? open[i].key : std::to_string(open[i].index));
        return path.empty() ? std::string("/") : Excerpt(path, 80);
    };
    return ScanJson(text, [&](const JsonMark& mark) -> Status {
        if (mark.c == '"') {
            if (open.empty() || !open.back().object || !open.back().wantKey) return Ok();
            Level& level = open.back();
            if (!level.keys.emplace(mark.text).second) {
                return Fail(mark.Where() + ": the key \"" + Excerpt(mark.text, 40) +
                            "\" appears twice in " + where());
            }
            level.key = mark.text;
            level.wantKey = false;
        } else if (mark.c == '{' || mark.c == '[') {
            open.push_back({mark.c == '{', mark.c == '{', {}, {}, 0});
        } else if (open.empty()) {
            return Ok();
        } else if (mark.c == '}' || mark.c == ']') {
            open.pop_back();
        } else if (open.back().object) {
            open.back().wantKey = true;
        } else {
            ++open.back().index;
        }
        return Ok();
    });
}

}  // namespace platform
