/*
 * Ties the tests' component and asset types to the type registry: enum names with their values,
 * field tables with limits, and methods that can be called by name. Each SKIPPERHOP_ block pairs a
 * text name with a member pointer, and RegisterContentTestTypes hands the types to the global
 * registry after the built-in components. Probe also writes its create and activate hooks into one
 * static log, which tests can read for the order of events.
 */
#include "ContentTestTypes.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"

namespace content_test {

platform::EnumNames DescribeEnum(Mode) {
    // Fly sits third in the list but has the value 5, so a name's position can't stand in for its
    // value.
    return {{"Idle", 0}, {"Run", 1}, {"Fly", 5}};
}

std::vector<std::string>& Probe::Log() {
    // Built on the first call and kept until the program ends, so entries pile up across tests in
    // one process unless a test empties the list.
    static std::vector<std::string> log;
    return log;
}

void Probe::onCreate() {
    // The suffix is settled while onCreate runs; a buddy set afterwards leaves the entry without
    // it.
    Log().push_back("create " + gameObject().name() + (buddy ? " with buddy" : ""));
}

void Probe::onActivate() {
    Log().push_back("activate " + gameObject().name());
}

SKIPPERHOP_DATA_ASSET(LevelEntry, "LevelEntry") {
    t.Field("levelPrefab", &LevelEntry::levelPrefab);
    t.Field("fog", &LevelEntry::fog);
    t.Field("fogColor", &LevelEntry::fogColor);
    t.Field("fogStartDistance", &LevelEntry::fogStartDistance).AtLeast(0);
}

SKIPPERHOP_COMPONENT(Kinds, "Kinds") {
    t.Field("count", &Kinds::count);
    t.Field("speed", &Kinds::speed).AtLeast(0);
    t.Field("flag", &Kinds::flag);
    t.Field("label", &Kinds::label);
    t.Field("mode", &Kinds::mode);
    t.Field("size", &Kinds::size).AtLeast(platform::Vec2::Zero());
    t.Field("offset", &Kinds::offset);
    t.Field("turn", &Kinds::turn);
    t.Field("tint", &Kinds::tint);
    t.Field("mask", &Kinds::mask);
    t.Field("target", &Kinds::target);
    t.Field("anchor", &Kinds::anchor);
    t.Field("peer", &Kinds::peer);
    t.Field("material", &Kinds::material);
    t.Field("spawn", &Kinds::spawn);
    t.Field("mesh", &Kinds::mesh);
    t.Field("clip", &Kinds::clip);
    t.Field("sprite", &Kinds::sprite);
    t.Field("font", &Kinds::font);
    t.Field("entry", &Kinds::entry);
    t.Field("counts", &Kinds::counts);
    t.Field("flags", &Kinds::flags);
    t.Field("modes", &Kinds::modes);
    t.Field("targets", &Kinds::targets);
    t.Field("materials", &Kinds::materials);
    t.Callable("Reset", &Kinds::Reset);
    t.Callable("AddCount", &Kinds::AddCount);
    t.Callable("SetLabel", &Kinds::SetLabel);
    t.Callable("Follow", &Kinds::Follow);
}

SKIPPERHOP_COMPONENT(Probe, "Probe") {
    t.Field("buddy", &Probe::buddy);
}

SKIPPERHOP_COMPONENT(Roster, "Roster") {
    t.Field("members", &Roster::members).NotEmpty();
}

SKIPPERHOP_COMPONENT(Gadget, "Gadget") {
    t.Field("power", &Gadget::power).Above(0);
    t.Callable("Boost", &Gadget::Boost);
}

SKIPPERHOP_COMPONENT(TurboGadget, "TurboGadget", Gadget) {
    t.Inherit<Gadget>();
    t.Field("boost", &TurboGadget::boost);
}

void RegisterContentTestTypes() {
    auto& registry = platform::TypeRegistry::Global();
    platform::RegisterBuiltinComponents(registry);
    SKIPPERHOP_REGISTER(registry, LevelEntry);
    SKIPPERHOP_REGISTER(registry, Kinds);
    SKIPPERHOP_REGISTER(registry, Probe);
    SKIPPERHOP_REGISTER(registry, Roster);
    SKIPPERHOP_REGISTER(registry, TurboGadget);  // before its base: tables are made on first use
    SKIPPERHOP_REGISTER(registry, Gadget);
}

}  // namespace content_test
