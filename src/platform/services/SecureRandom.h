#pragma once

// Randomness from the operating system, for values that must not be guessable from the game
// seed (save identifiers, nonces). Never use it for gameplay: it cannot be replayed.

#include <cstdint>
#include <span>

namespace platform {

// Fills out from getrandom(2), falling back to /dev/urandom. False if neither could fill it.
bool SecureBytes(std::span<uint8_t> out);

// Reads exactly out.size() bytes from a random device file. Split out so the fallback path can
// be exercised directly.
bool SecureBytesFromDevice(std::span<uint8_t> out, const char* devicePath);

// Logs an error and returns a weak clock-derived value if the system has no randomness to give.
uint32_t SecureUInt32();

}  // namespace platform
