/*
 * Fills buffers with randomness from the kernel, trying the system call first and a device file
 * second. The second attempt starts again at the first byte, so whatever a failed first attempt
 * wrote is overwritten. SecureUInt32 draws on the same chain but still returns a number when both
 * sources fail.
 */
#include "platform/services/SecureRandom.h"

#include "platform/services/Log.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace platform {

namespace {

// True when the kernel filled everything; false means the caller should try the device file.
bool FillFromSyscall(std::span<uint8_t> out) {
    size_t filled = 0;
    while (filled < out.size()) {
        const ssize_t got = getrandom(out.data() + filled, out.size() - filled, 0);
        if (got < 0) {
            // A signal interrupted the call before it delivered anything; filled is unchanged, so
            // the retry asks for the same remainder.
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return false;
        filled += static_cast<size_t>(got);
    }
    return true;
}

}  // namespace

bool SecureBytesFromDevice(std::span<uint8_t> out, const char* devicePath) {
    if (devicePath == nullptr) return false;
    const int fd = open(devicePath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    size_t filled = 0;
    bool ok = true;
    while (filled < out.size()) {
        const ssize_t got = read(fd, out.data() + filled, out.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        // End of file fails too: asking 4 bytes of a 3-byte file reads 3, then 0, and returns
        // false with those 3 already in out.
        if (got <= 0) {
            ok = false;
            break;
        }
        filled += static_cast<size_t>(got);
    }
    close(fd);
    return ok;
}

bool SecureBytes(std::span<uint8_t> out) {
    if (out.empty()) return true;
    if (FillFromSyscall(out)) return true;
    return SecureBytesFromDevice(out, "/dev/urandom");
}

uint32_t SecureUInt32() {
    uint8_t bytes[4];
    if (SecureBytes(bytes)) {
        // The first byte is the lowest, whatever the host's byte order: 01 02 03 04 gives
        // 0x04030201.
        return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    }
    Log::Error(
        "no system randomness available (getrandom and /dev/urandom both failed); "
        "using a clock-derived value");
    uint64_t z = static_cast<uint64_t>(
                     std::chrono::high_resolution_clock::now().time_since_epoch().count()) +
                 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

}  // namespace platform
