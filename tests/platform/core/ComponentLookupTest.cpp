/*
 * Checks that GetComponent finds a component by its own type, by a base class and by an interface,
 * and gives null for a type the object lacks. Three objects carry different types, and the same
 * questions are put to them in three rounds, so that both found and not-found answers are asked
 * for again after other types have been looked up.
 */
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace platform;
using testing_support::TestWorld;

namespace {

struct LookupBase : Component {};
struct LookupDerived final : LookupBase {};
struct LookupListener {
    virtual ~LookupListener() = default;
};
// The interface is a second base beside Component, so its part of the object can lie at a
// different address. A lookup by LookupListener has to return the adjusted pointer.
struct LookupListening final : Component, LookupListener {};

// Enough types of their own that some share a slot of the table that remembers casts.
template <int N>
struct LookupNumbered final : Component {};

// The comma fold adds one component per number, from left to right.
template <int... N>
void AddLookupNumbered(GameObject& obj, std::integer_sequence<int, N...>) {
    (obj.AddComponent<LookupNumbered<N>>(), ...);
}

template <int... N>
int FoundLookupNumbered(const GameObject& obj, std::integer_sequence<int, N...>) {
    // Adds 1 for each type found. A fold over + without a start value needs at least one number to
    // compile.
    return ((obj.GetComponent<LookupNumbered<N>>() != nullptr ? 1 : 0) + ...);
}

}  // namespace

TEST(ComponentLookup, FindsTypesThroughTheirBasesAndInterfacesOnEveryAsking) {
    TestWorld tw;
    GameObject& plain = tw.Create("plain");
    GameObject& derived = tw.Create("derived");
    GameObject& listening = tw.Create("listening");
    auto& base = plain.AddComponent<LookupBase>();
    auto& d = derived.AddComponent<LookupDerived>();
    auto& l = listening.AddComponent<LookupListening>();
    AddLookupNumbered(plain, std::make_integer_sequence<int, 96>{});
    // Asked again and in turns, so that what is remembered of one type answers the next.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(plain.GetComponent<LookupBase>(), &base);
        EXPECT_EQ(plain.GetComponent<LookupDerived>(), nullptr);
        EXPECT_EQ(derived.GetComponent<LookupBase>(), &d);
        EXPECT_EQ(derived.GetComponent<LookupDerived>(), &d);
        EXPECT_EQ(listening.GetComponent<LookupBase>(), nullptr);
        EXPECT_EQ(listening.GetComponent<LookupListening>(), &l);
        EXPECT_EQ(listening.GetComponent<LookupListener>(), static_cast<LookupListener*>(&l));
        EXPECT_EQ(derived.GetComponent<LookupListener>(), nullptr);
        EXPECT_EQ(FoundLookupNumbered(plain, std::make_integer_sequence<int, 96>{}), 96);
        EXPECT_EQ(FoundLookupNumbered(derived, std::make_integer_sequence<int, 96>{}), 0);
    }
    std::vector<LookupBase*> bases;
    derived.GetComponentsInChildren<LookupBase>(bases);
    // The search includes the object it starts from: derived has no children here, and its own
    // component is the one result.
    EXPECT_EQ(bases, (std::vector<LookupBase*>{&d}));
}
