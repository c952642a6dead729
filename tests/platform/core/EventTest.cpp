/*
 * Checks the order in which an event calls its listeners, what identifies a subscription, and what
 * happens when handlers change the list during a raise. Handlers append their listener's name to a
 * global list, which the fixture empties before each test and the tests compare after raising. A
 * raise works on the subscribers present when it began, so changes made by a handler count from
 * the next raise, including one nested inside the current raise.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Event;

namespace {

std::vector<std::string> g_calls;

struct Listener {
    std::string name;
    // Handlers that change subscriptions use event without a check, so it must be set before they
    // are raised.
    Event* event = nullptr;
    Listener* other = nullptr;
    void Hear() { g_calls.push_back(name); }
    void HearOther() { g_calls.push_back(name + "/other"); }
    void AddOtherWhileRaised() {
        Hear();
        event->Add<&Listener::Hear>(other);
    }
    void RemoveOtherWhileRaised() {
        Hear();
        event->Remove<&Listener::Hear>(other);
    }
    // Must remove itself before raising again; otherwise the nested raise would call this method
    // once more and never come to an end.
    void RemoveSelfAndRaiseAgain() {
        Hear();
        event->Remove<&Listener::RemoveSelfAndRaiseAgain>(this);
        event->Raise();
    }
};

class EventTest : public ::testing::Test {
  protected:
    void SetUp() override { g_calls.clear(); }
    Event ev{"Test.OnSomething"};
    Listener a{"a"}, b{"b"};
};

}  // namespace

TEST_F(EventTest, RaisesInSubscriptionOrderAndDuplicatesRunTwice) {
    ev.Add<&Listener::Hear>(&a);
    ev.Add<&Listener::Hear>(&b);
    ev.Add<&Listener::Hear>(&a);
    ev.Raise();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(EventTest, IdentityIsTargetAndMethod) {
    ev.Add<&Listener::Hear>(&a);
    ev.Add<&Listener::HearOther>(&a);
    ev.Remove<&Listener::Hear>(&b);       // other target: nothing
    ev.Remove<&Listener::HearOther>(&a);  // removes only that method
    ev.Raise();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));
}

TEST_F(EventTest, RemoveTakesOneOccurrence) {
    ev.Add<&Listener::Hear>(&a);
    ev.Add<&Listener::Hear>(&b);
    ev.Add<&Listener::Hear>(&a);
    ev.Remove<&Listener::Hear>(&a);
    ev.Raise();
    // From a, b, a the removal takes the last match and leaves a, b. Taking the first would have
    // left b, a.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ev.subscriberCount(), 2u);
}

TEST_F(EventTest, ChangesDuringRaiseCountFromTheNextRaise) {
    a.event = &ev;
    a.other = &b;
    ev.Add<&Listener::AddOtherWhileRaised>(&a);
    ev.Raise();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));
    g_calls.clear();
    ev.Raise();
    // The handler subscribes b a second time during this raise, yet b is heard once, because one
    // subscription existed when the raise began.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b"}));

    Event ev2;
    // Filled in the order the members are declared: name, event, other. Reordering them in
    // Listener would break this line.
    Listener c{"c", &ev2, &b};
    g_calls.clear();
    ev2.Add<&Listener::RemoveOtherWhileRaised>(&c);
    ev2.Add<&Listener::Hear>(&b);
    ev2.Raise();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c", "b"}))
        << "removed during the raise, still called";
    g_calls.clear();
    ev2.Raise();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c"}));
}

TEST_F(EventTest, NestedRaiseSeesRemovalMadeBeforeIt) {
    a.event = &ev;
    ev.Add<&Listener::RemoveSelfAndRaiseAgain>(&a);
    ev.Add<&Listener::Hear>(&b);
    ev.Raise();
    // Outer raise: a (removes itself, raises: only b), then b.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(EventTest, EmptyRaiseAndClear) {
    ev.Raise();
    EXPECT_TRUE(g_calls.empty());
    ev.Add<&Listener::Hear>(&a);
    ev.Clear();
    ev.Raise();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventTest, ObserverSeesNamedRaises) {
    // Static so that the lambda below, which captures nothing, can still reach it. It outlives the
    // test, hence the clear.
    static std::vector<std::string> seen;
    seen.clear();
    Event::SetRaiseObserver([](const Event& e) { seen.push_back(e.name()); });
    ev.Raise();
    Event unnamed;
    unnamed.Raise();
    // The observer is set for the Event class as a whole, so left in place it would go on
    // recording raises in later tests.
    Event::SetRaiseObserver(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"Test.OnSomething"}));
}
