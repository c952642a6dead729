#include "platform/services/Statics.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

std::vector<int>& Order() {
    static std::vector<int> order;
    return order;
}

// Registered during static initialisation, as game classes do.
struct Counter {
    inline static int Instances = 5;
    inline static StaticReset reset_{[] {
        Instances = 0;
        Order().push_back(1);
    }};
};

void SecondReset() {
    Order().push_back(2);
}
void LateReset() {
    Order().push_back(4);
}

TEST(StaticsTest, ResetsRunInRegistrationOrder) {
    // Registration is permanent, so do it once even when the test is repeated.
    static const bool registered = [] {
        Statics::Register(SecondReset);
        Statics::Register(+[] {
            Order().push_back(3);
            // A reset that registers another: the newcomer runs in the same pass.
            static bool registeredLate = false;
            if (!registeredLate) {
                registeredLate = true;
                Statics::Register(LateReset);
            }
        });
        return true;
    }();
    ASSERT_TRUE(registered);

    Order().clear();
    Counter::Instances = 5;
    Statics::ResetAll();
    EXPECT_EQ(Counter::Instances, 0);
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4}));

    Order().clear();
    Statics::ResetAll();
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace platform
