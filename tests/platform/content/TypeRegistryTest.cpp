// Registries apart from the global one: base classes named at registration, tables that take
// over their bases' fields from the registry being filled, and the misuse of the tables that
// stops the program.

#include "platform/content/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::TypeRegistry;

// Base, Middle and Leaf form a chain in which each level adds one field, so a level lost on the
// way shows up as a missing name. Loner stands apart and shares nothing with them but Component.
class Base : public platform::Component {
  public:
    int32_t level = 1;
    void Raise() { ++level; }
};
class Middle : public Base {
  public:
    float reach = 1;
};
class Leaf final : public Middle {
  public:
    bool lit = false;
};
class Loner final : public platform::Component {
  public:
    int32_t count = 0;
};

SKIPPERHOP_COMPONENT(Base, "Base") {
    t.Field("level", &Base::level).AtLeast(1);
    t.Callable("Raise", &Base::Raise);
}
SKIPPERHOP_COMPONENT(Middle, "Middle", Base) {
    // Standing first, Inherit puts the base's fields ahead of the type's own.
    t.Inherit<Base>();
    t.Field("reach", &Middle::reach);
}
SKIPPERHOP_COMPONENT(Leaf, "Leaf", Middle) {
    t.Inherit<Middle>();
    t.Field("lit", &Leaf::lit);
}
SKIPPERHOP_COMPONENT(Loner, "Loner") {
    t.Field("count", &Loner::count);
}

// Keeps the order of the table, so a comparison with the result checks order as well as content.
std::vector<std::string> FieldNames(const platform::FieldTable& table) {
    std::vector<std::string> names;
    for (const auto& f : table.fields()) names.push_back(f->name());
    return names;
}

TEST(TypeRegistry, BasesNamedAtRegistrationDecideIsAAndInheritReadsItsOwnRegistry) {
    TypeRegistry registry;
    SkipperhopRegister_Leaf(registry);  // before its bases: tables are made on first use
    SkipperhopRegister_Middle(registry);
    SkipperhopRegister_Base(registry);
    SkipperhopRegister_Loner(registry);
    // Registering in a local registry must not leak into the global one.
    ASSERT_EQ(TypeRegistry::Global().FindComponent("Leaf"), nullptr);

    const platform::ComponentType& leaf = *registry.FindComponent("Leaf");
    // Making Leaf's table needs Middle's, which in turn needs Base's: level comes from Base, reach
    // from Middle and lit from Leaf itself.
    EXPECT_EQ(FieldNames(leaf.table()), (std::vector<std::string>{"level", "reach", "lit"}));
    // Callables are inherited as fields are, here over two levels.
    EXPECT_NE(leaf.table().FindCallable("Raise"), nullptr);

    struct Case {
        const char* type;
        // A type_index can be stored by value in the table of cases, which the type_info behind
        // typeid does not allow.
        std::type_index base;
        bool isA;
    };
    // A type counts as its own base, and the relation climbs but does not descend: Leaf is a
    // Middle, Middle is not a Leaf.
    const Case cases[] = {
        {"Leaf", typeid(Leaf), true},    {"Leaf", typeid(Middle), true},
        {"Leaf", typeid(Base), true},    {"Middle", typeid(Leaf), false},
        {"Base", typeid(Middle), false}, {"Loner", typeid(Base), false},
        {"Leaf", typeid(Loner), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registry.FindComponent(c.type)->IsA(c.base), c.isA)
            << c.type << " is a " << c.base.name();
    }
    // Loner names no base at registration, yet it still counts as a Component.
    EXPECT_TRUE(registry.FindComponent("Loner")->IsA<platform::Component>());
}

// Misuse for the death tests: each type breaks one rule of the tables.
class Twice final : public platform::Component {
  public:
    int32_t n = 0;
};
class Namesake final : public platform::Component {};
class Orphan final : public Base {};
class Unnamed final : public Base {};
class SelfReader final : public platform::Component {};
class AssetA final : public platform::DataAsset {};
class AssetB final : public platform::DataAsset {};

SKIPPERHOP_COMPONENT(Twice, "Twice") {
    t.Field("n", &Twice::n);
    t.Field("n", &Twice::n);
}
// Takes Loner's name on purpose; the clash appears when both go into one registry.
SKIPPERHOP_COMPONENT(Namesake, "Loner") {}
// Nothing is wrong with this table in itself. It fails in a registry that was never given Base.
SKIPPERHOP_COMPONENT(Orphan, "Orphan", Base) {
    t.Inherit<Base>();
}
// Derives from Base in C++ but leaves it out of the macro, so Inherit is refused even where Base
// is registered.
SKIPPERHOP_COMPONENT(Unnamed, "Unnamed") {
    t.Inherit<Base>();
}
SKIPPERHOP_DATA_ASSET(AssetA, "Asset") {}
SKIPPERHOP_DATA_ASSET(AssetB, "Asset") {}

// Lets the table body below reach the registry that is asking for it. It must be set before
// SelfReader's table is requested.
TypeRegistry* g_selfReaderRegistry = nullptr;
SKIPPERHOP_COMPONENT(SelfReader, "SelfReader") {
    (void)g_selfReaderRegistry->FindTable(typeid(SelfReader));
}

class TwiceCallable final : public platform::Component {
  public:
    void Go() {}
};
SKIPPERHOP_COMPONENT(TwiceCallable, "TwiceCallable") {
    t.Callable("Go", &TwiceCallable::Go);
    t.Callable("Go", &TwiceCallable::Go);
}

// EXPECT_DEATH runs each misuse in a child process, so the stop does not end the test program, and
// each misuse fills a registry of its own.
TEST(TypeRegistryDeathTest, EachMisuseOfTheTablesStopsTheProgramNamingIt) {
    struct Misuse {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*run)();
        // Matched as a regular expression against what the child writes to stderr, so part of the
        // output is enough, but special characters in a new message would need escaping.
        const char* message;
    };
    const Misuse misuses[] = {
        {"a field listed twice",
         [] {
             // Registering does not make the table yet, so the table is requested as well to bring
             // the duplicate to light.
             TypeRegistry r;
             SkipperhopRegister_Twice(r);
             (void)r.FindComponent("Twice")->table();
         },
         "a field table lists a field twice"},
        {"a callable listed twice",
         [] {
             TypeRegistry r;
             SkipperhopRegister_TwiceCallable(r);
             (void)r.FindComponent("TwiceCallable")->table();
         },
         "a field table lists a callable twice"},
        {"two component types under one name",
         [] {
             // The name clash is caught by the second registration itself, with no table
             // requested.
             TypeRegistry r;
             SkipperhopRegister_Loner(r);
             SkipperhopRegister_Namesake(r);
         },
         "two component types share one name"},
        {"two data asset types under one name",
         [] {
             TypeRegistry r;
             SkipperhopRegister_AssetA(r);
             SkipperhopRegister_AssetB(r);
         },
         "two data asset types share one name"},
        {"Inherit from a base this registry lacks",
         [] {
             TypeRegistry r;
             SkipperhopRegister_Orphan(r);
             (void)r.FindComponent("Orphan")->table();
         },
         "Inherit<B>: register B"},
        {"Inherit from a base not named at registration",
         [] {
             TypeRegistry r;
             SkipperhopRegister_Base(r);
             SkipperhopRegister_Unnamed(r);
             (void)r.FindComponent("Unnamed")->table();
         },
         "Inherit<B>: name B as the base class"},
        {"a named base that is not registered",
         [] {
             // Base is left out. Asking about the unrelated Loner sends IsA past Middle to its
             // named base, which this registry cannot find.
             TypeRegistry r;
             SkipperhopRegister_Middle(r);
             (void)r.FindComponent("Middle")->IsA(typeid(Loner));
         },
         "names a base class that is not registered"},
        {"a table that reads itself while it is made",
         [] {
             TypeRegistry r;
             g_selfReaderRegistry = &r;
             SkipperhopRegister_SelfReader(r);
             (void)r.FindComponent("SelfReader")->table();
         },
         "a field table is read while it is being made"},
    };
    for (const Misuse& m : misuses) {
        EXPECT_DEATH(m.run(), m.message) << m.name;
    }
}

}  // namespace
