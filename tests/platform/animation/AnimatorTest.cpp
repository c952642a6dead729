/*
 * Checks that Animator holds a parameter under one name and one kind, and traces changes of value.
 * Setting a value it already has writes no line, nor does an Animator with traceParameters off.
 * The captured lines are read after Close on the one global Trace.
 */
#include "platform/animation/Animator.h"
#include "platform/services/Trace.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Animator, KeepsParametersByNameAndKind) {
    testing_support::TestWorld tw;
    auto& a = tw.Add<Animator>("Chest");
    EXPECT_FALSE(a.GetBool("open")) << "unknown names read false";
    a.SetBool("open", true);
    a.SetFloat("Speed", 2.5f);
    // 2^24 + 1, the first whole number a float cannot hold, so keeping integers as floats would
    // fail here.
    a.SetInteger("Lap", 16777217);
    a.SetTrigger("activate");
    EXPECT_TRUE(a.GetBool("open"));
    EXPECT_EQ(a.GetFloat("Speed"), 2.5f);
    EXPECT_EQ(a.GetInteger("Lap"), 16777217);
    EXPECT_TRUE(a.GetTrigger("activate"));
    a.ResetTrigger("activate");
    EXPECT_FALSE(a.GetTrigger("activate"));
    a.SetFloat("open", 1);  // another kind under a known name: refused
    EXPECT_TRUE(a.GetBool("open"));
    EXPECT_EQ(a.GetFloat("open"), 0);
    // open, Speed, Lap and activate; the refused float adds no fifth.
    EXPECT_EQ(a.parameterCount(), 4u);
}

TEST(Animator, TracesChanges) {
    testing_support::TestWorld tw;
    Trace::Global().CaptureToMemory();
    auto& a = tw.Add<Animator>("Chest");
    a.SetBool("open", true);
    a.SetBool("open", true);  // no change, no line
    auto& pose = tw.Add<Animator>("Figure");
    pose.traceParameters = false;  // only the look reads it
    pose.SetBool("Flying", true);
    pose.SetTrigger("Flap");
    Trace::Global().Close();
    EXPECT_TRUE(pose.GetBool("Flying"));
    ASSERT_EQ(Trace::Global().captured().size(), 1u);
    const auto line = nlohmann::json::parse(Trace::Global().captured()[0]);
    EXPECT_EQ(line["kind"], "animator");
    EXPECT_EQ(line["parameter"], "open");
    EXPECT_EQ(line["value"], true);
}
