/*
 * Finds a parsed value's line and column in two separate steps. The first searches the parsed tree
 * for a node by address and records the keys and indices leading to it. The second follows such a
 * path through the raw text with a forward-only scanner that steps over unrelated values, then
 * turns the byte offset it reached into a line and column. The path is the only link between the
 * two, with array indices written as decimal strings.
 */
#include "platform/core/JsonPlace.h"

#include <cctype>

namespace platform {

namespace {

// Depth-first, matching by address and not by equality, so an equal value elsewhere is not
// mistaken for the target. Each step is pushed before going down and popped on a miss, so path
// holds the full route on success and is unchanged on failure.
bool Search(const nlohmann::json& at, const nlohmann::json* target,
            std::vector<std::string>& path) {
    if (&at == target) return true;
    if (at.is_object()) {
        for (auto it = at.begin(); it != at.end(); ++it) {
            path.push_back(it.key());
            if (Search(*it, target, path)) return true;
            path.pop_back();
        }
    } else if (at.is_array()) {
        for (size_t i = 0; i < at.size(); ++i) {
            path.push_back(std::to_string(i));
            if (Search(at[i], target, path)) return true;
            path.pop_back();
        }
    }
    return false;
}

// A walk over text known to be JSON, skipping what is not on the way.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // The bracket in the text decides how a step is read: "0" is a key inside an object and an
    // index inside an array. at_ only moves forward, so each search needs a fresh Scanner. An
    // empty path gives the start of the root value.
    size_t Find(const std::vector<std::string>& path, bool atKey) {
        SkipSpace();
        for (const std::string& step : path) {
            if (at_ >= text_.size()) return npos;
            if (text_[at_] == '{') {
                if (!EnterMember(step)) return npos;
                // Compares addresses because a path such as a, a repeats the same text; only the
                // last step may stop at its key.
                if (atKey && &step == &path.back()) return keyAt_;
            } else if (text_[at_] == '[') {
                if (!EnterElement(step)) return npos;
            } else {
                return npos;
            }
        }
        return at_;
    }

    static constexpr size_t npos = std::string_view::npos;

  private:
    void SkipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    // A string starting at at_ (the opening quote), its escapes decoded only as far as
    // telling one key from another needs.
    std::string String() {
        std::string out;
        ++at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            // Takes the backslash and the next character together, so an escaped quote does not
            // end the string.
            if (text_[at_] == '\\' && at_ + 1 < text_.size()) {
                out += text_[at_ + 1];
                at_ += 2;
            } else {
                out += text_[at_++];
            }
        }
        ++at_;
        return out;
    }
    // Leaves at_ past the value and any space after it, so callers can test directly for a comma.
    void SkipValue() {
        SkipSpace();
        if (at_ >= text_.size()) return;
        if (text_[at_] == '"') {
            String();
        } else if (text_[at_] == '{' || text_[at_] == '[') {
            int depth = 0;
            while (at_ < text_.size()) {
                const char c = text_[at_];
                // Strings are stepped over whole, so brackets inside them do not change depth.
                if (c == '"') {
                    String();
                    continue;
                }
                if (c == '{' || c == '[') ++depth;
                if (c == '}' || c == ']') --depth;
                ++at_;
                if (depth == 0) break;
            }
        } else {
            while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '}' &&
                   text_[at_] != ']' && !std::isspace(static_cast<unsigned char>(text_[at_])))
                ++at_;
        }
        SkipSpace();
    }
    // Expects at_ on the opening brace. On success at_ is at the member's value and keyAt_ at its
    // key's opening quote.
    bool EnterMember(const std::string& key) {
        ++at_;  // {
        for (;;) {
            SkipSpace();
            if (at_ >= text_.size() || text_[at_] != '"') return false;
            keyAt_ = at_;
            const std::string name = String();
            SkipSpace();
            ++at_;  // :
            SkipSpace();
            if (name == key) return true;
            SkipValue();
            if (at_ >= text_.size() || text_[at_] != ',') return false;
            ++at_;
        }
    }
    bool EnterElement(const std::string& index) {
        size_t wanted = 0;
        for (char c : index) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            wanted = wanted * 10 + static_cast<size_t>(c - '0');
        }
        ++at_;  // [
        SkipSpace();
        // For index 2 in [10, 20, 30] this passes two values and their commas, stopping at 30.
        for (size_t i = 0; i < wanted; ++i) {
            SkipValue();
            if (at_ >= text_.size() || text_[at_] != ',') return false;
            ++at_;
            SkipSpace();
        }
        // Index 0 of an empty array skips nothing and lands on the closing bracket.
        return at_ < text_.size() && text_[at_] != ']';
    }

    std::string_view text_;
    size_t at_ = 0;
    size_t keyAt_ = 0;
};

}  // namespace

std::optional<std::vector<std::string>> JsonPathTo(const nlohmann::json& root,
                                                   const nlohmann::json* target) {
    std::vector<std::string> path;
    // When target is root itself the result is an empty path, which is distinct from nullopt.
    if (!target || !Search(root, target, path)) return std::nullopt;
    return path;
}

TextPlace FindJsonPlace(std::string_view text, const std::vector<std::string>& path, bool atKey) {
    const size_t offset = Scanner(text).Find(path, atKey);
    if (offset == Scanner::npos || offset >= text.size()) return {};
    TextPlace place{1, 1};
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++place.line;
            place.column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++place.column;  // columns count characters, not the bytes of UTF-8
        }
    }
    return place;
}

}  // namespace platform
