/*
 * Checks that a Result holds either a value or an error and that reading the side it does not hold
 * breaks an invariant. Small functions return one or the other depending on their argument, and
 * Status covers the case with no value to carry.
 */
#include "platform/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using platform::Fail;
using platform::Ok;
using platform::Result;
using platform::Status;

namespace {

Result<int> Half(int n) {
    if (n % 2 != 0) return Fail("odd: " + std::to_string(n));
    return n / 2;
}

Result<std::string> Echo(bool good) {
    if (!good) return Fail(std::string("no echo"));
    return std::string("echo");
}

Status Check(bool good) {
    if (!good) return Fail("check failed");
    return Ok();
}

TEST(Result, HoldsEitherTheValueOrTheError) {
    Result<int> even = Half(8);
    ASSERT_TRUE(even.ok());
    EXPECT_EQ(*even, 4);
    Result<int> odd = Half(3);
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.error(), "odd: 3");
    // A failed result hands back the fallback given here.
    EXPECT_EQ(odd.value_or(-1), -1);

    // A string on both sides stays unambiguous: Fail() marks the error.
    EXPECT_EQ(*Echo(true), "echo");
    EXPECT_EQ(Echo(false).error(), "no echo");

    EXPECT_TRUE(Check(true).ok());
    EXPECT_EQ(Check(false).error(), "check failed");
}

TEST(Result, MovesOnlyValuesOut) {
    Result<std::unique_ptr<int>> made = std::make_unique<int>(7);
    // Dereferencing the moved Result yields an rvalue, so the pointer can be moved out; a
    // unique_ptr cannot be copied.
    std::unique_ptr<int> taken = *std::move(made);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 7);
}

TEST(ResultDeathTest, ReadingTheWrongSideIsABrokenInvariant) {
    // Half(3) fails and has no value to read; the two checks below ask successful results for an
    // error.
    EXPECT_DEATH({ (void)*Half(3); }, "broken invariant .*the value of a failed Result");
    EXPECT_DEATH({ (void)Half(2).error(); }, "the error of a successful Result");
    EXPECT_DEATH({ (void)Check(true).error(); }, "the error of a successful Result");
}

}  // namespace
