/*
 * Converts between key codes and their names through a single table indexed by the code's number:
 * KeyName looks a name up directly, KeyFromName searches for it.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>

namespace platform {

namespace {

// The order must match the enum, as in Alpha0 being entry 27 in both. A name missing at the end
// still compiles and leaves an empty entry.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
    "None",        "A",
    "B",           "C",
    "D",           "E",
    "F",           "G",
    "H",           "I",
    "J",           "K",
    "L",           "M",
    "N",           "O",
    "P",           "Q",
    "R",           "S",
    "T",           "U",
    "V",           "W",
    "X",           "Y",
    "Z",           "Alpha0",
    "Alpha1",      "Alpha2",
    "Alpha3",      "Alpha4",
    "Alpha5",      "Alpha6",
    "Alpha7",      "Alpha8",
    "Alpha9",      "Space",
    "Return",      "Escape",
    "Tab",         "Backspace",
    "LeftShift",   "RightShift",
    "LeftControl", "RightControl",
    "LeftAlt",     "RightAlt",
    "UpArrow",     "DownArrow",
    "LeftArrow",   "RightArrow",
    "F11"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter because tolower is undefined for negative values, which a plain char
        // may hold.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::string_view KeyName(KeyCode key) {
    const auto index = static_cast<size_t>(key);
    // Values outside the table, Count among them, read as "None".
    return index < kNames.size() ? kNames[index] : "None";
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    // Starts past None, so the text "None" is rejected like an unknown key.
    for (size_t i = 1; i < kNames.size(); ++i) {
        if (SameIgnoringCase(kNames[i], name)) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

}  // namespace platform
