#include "alloc/AllocationCounter.h"
#include "flow/SaveSystem.h"
#include "platform/services/MsNrbf.h"
#include "support/HostileSave.h"

#include <gtest/gtest.h>

namespace {

// Reading a save holds at most the reader's budget for it, a small multiple of its size,
// however its records are made to multiply: the metadata of a class is held once.
TEST(SaveAlloc, AmplifyingSavesStayWithinTheirMemoryBudget) {
    struct Case {
        size_t total, nameBytes;
    };
    for (const Case& c : {Case{155 * 1024UL, 60 * 1024UL}, Case{1024 * 1024UL, 100 * 1024UL}}) {
        const std::vector<uint8_t> bytes = testing_support::AmplifyingSave(c.total, c.nameBytes);
        testing_support::ResetPeakBytes();
        const size_t before = testing_support::LiveBytes();
        const auto decoded = game::SaveSystem::Decode(bytes);
        const size_t peak = testing_support::PeakBytes() - before;
        ASSERT_FALSE(decoded);
        EXPECT_FALSE(decoded.error().otherObject);
        // Measured: 5 bytes per byte of the smaller file, 15 of the larger.
        EXPECT_LT(peak, platform::nrbf::ReadLimits::kMemoryPerByte * bytes.size())
            << c.total << " bytes took " << peak;
    }
}

}  // namespace
