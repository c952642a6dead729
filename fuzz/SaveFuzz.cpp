// The save file: the record reader, the decode into the player's record, and for every input
// that decodes, an encode that decodes to the same record and the same bytes.

#include "FuzzSupport.h"
#include "flow/SaveSystem.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

bool SameBits(const game::PlayerData& a, const game::PlayerData& b) {
    const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    return a.level == b.level && a.highscore == b.highscore && a.coins == b.coins &&
           bits(a.maxEnergy) == bits(b.maxEnergy) &&
           bits(a.energyFillrate) == bits(b.energyFillrate) &&
           bits(a.maxSpeed) == bits(b.maxSpeed) && bits(a.acceleration) == bits(b.acceleration) &&
           bits(a.deceleration) == bits(b.deceleration) && a.vibration == b.vibration &&
           a.tutorialPlayed == b.tutorialPlayed && a.failCounter == b.failCounter;
}

}  // namespace

int fuzz::Save(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const auto decoded = game::SaveSystem::Decode({data, size});
    if (!decoded) {
        if (decoded.error().why.empty()) std::abort();  // every refusal says why
        return 0;
    }
    const std::vector<uint8_t> encoded = game::SaveSystem::Encode(*decoded);
    const auto again = game::SaveSystem::Decode(encoded);
    if (!again || !SameBits(*again, *decoded)) std::abort();
    if (game::SaveSystem::Encode(*again) != encoded) std::abort();
    return 0;
}

#ifndef SKIPPERHOP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::Save(data, size);
}
#endif
