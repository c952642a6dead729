/*
 * Turns random bytes into evenly distributed indexes for the shuffles, redrawing values that would
 * favour some indexes. The bytes come from the installed source if there is one, otherwise from
 * the system.
 */
#include "utils/ZarvUtils.h"

#include "platform/services/SecureRandom.h"
#include "platform/services/Statics.h"

#include <array>

namespace ZarvGames::Utils {

namespace {

ZarvUtils::ByteSource& Source() {
    static ZarvUtils::ByteSource source;
    return source;
}

const platform::StaticReset kResetSource{[] { Source() = nullptr; }};

uint8_t NextByte() {
    if (Source()) return Source()();
    std::array<uint8_t, 1> byte{};
    // If the byte request fails, the low byte of a secure 32-bit number takes its place.
    if (!platform::SecureBytes(byte)) return static_cast<uint8_t>(platform::SecureUInt32());
    return byte[0];
}

}  // namespace

void ZarvUtils::SetByteSource(ByteSource source) {
    Source() = std::move(source);
}

size_t ZarvUtils::PickBelow(size_t n) {
    if (n <= 255) {
        // Rejecting the top remainder keeps every index equally likely.
        const size_t limit = n * (255 / n);
        uint8_t b = 0;
        // With n = 10 the limit is 250, so bytes 250 to 255 are drawn again. n must not be zero;
        // Shuffle asks only for n above 1.
        do {
            b = NextByte();
        } while (b >= limit);
        return b % n;
    }
    const uint64_t range = uint64_t{1} << 32;
    // n must not exceed 2^32, or the limit becomes 0 and the loop never ends.
    const uint64_t limit = range - range % n;
    uint64_t value = 0;
    do {
        value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | NextByte();
    } while (value >= limit);
    return static_cast<size_t>(value % n);
}

}  // namespace ZarvGames::Utils
