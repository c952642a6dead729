#pragma once
// A set of layers (bit n = layer n), as physics queries and triggers take them. Content
// writes it as a list of layer names or as a plain number.

#include <cstdint>

namespace platform {

struct LayerMask {
    uint32_t value = 0;

    static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask Of(int layer) {
        return {layer >= 0 && layer < 32 ? 1u << layer : 0u};
    }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value >> layer & 1u) != 0;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace platform
