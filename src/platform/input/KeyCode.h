#pragma once
// Keyboard keys the game and its tools read, with their names as content and scripts write them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

enum class KeyCode : uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F11,
    Count
};

std::string_view KeyName(KeyCode key);
// Accepts the names KeyName gives ("W", "Space", "LeftArrow", "Alpha1"), case-insensitively.
std::optional<KeyCode> KeyFromName(std::string_view name);

}  // namespace platform
