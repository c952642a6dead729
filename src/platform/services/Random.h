#pragma once

// The game's one source of gameplay randomness. The generator is written out here rather than
// taken from <random> so that a seed replays the same run on every compiler and platform.

#include <array>
#include <cstdint>

namespace platform {

class Random {
  public:
    static constexpr uint64_t kDefaultSeed = 0x5EED5EED5EED5EEDull;

    explicit Random(uint64_t seed = kDefaultSeed);

    // Shared by all game code; reseeding it restarts the shared sequence.
    static Random& Global();

    // Expands the seed through splitmix64 into xoshiro128** state.
    void Seed(uint64_t seed);

    // The raw xoshiro128** output; everything else is built on it.
    uint32_t NextUInt32();

    // Upper bound excluded. An empty range (max <= min) yields min.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Both bounds included; the bounds may be given in either order.
    float Range(float min, float max);
    // In [0, 1], both ends included.
    float Value();
    // Uniform over the solid unit ball.
    void InsideUnitSphere(float& x, float& y, float& z);

    // Maps raw bits onto [0, 1]: 0 gives exactly 0 and 0xFFFFFFFF exactly 1.
    static float UnitFromBits(uint32_t bits);
    // Places unit in [0, 1] between min and max, hitting both ends exactly and never
    // overflowing even for bounds near the float limits.
    static float MapUnit(float min, float max, float unit);

  private:
    std::array<uint32_t, 4> state_{};
};

}  // namespace platform
