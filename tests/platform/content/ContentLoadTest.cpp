// Loading a scene with every kind of value, dumping it and loading the dump back; field
// edits and callable methods on live components.

#include "ContentTestSupport.h"
#include "platform/content/FieldEdit.h"
#include "platform/content/TypeRegistry.h"
#include "platform/content/WorldDump.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "support/RunBinary.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace content_test {
namespace {

using nlohmann::json;
using platform::GameObject;

// Returns a reference into dump, so the result lives no longer than the dump it was given.
const json& SceneObjects(const json& dump, const std::string& scene) {
    for (const json& s : dump["scenes"])
        if (s["name"] == scene) return s["objects"];
    // Static, so that the reference returned for a missing scene stays valid. ADD_FAILURE marks
    // the test as failed without returning, which an ASSERT cannot do in a function that returns a
    // value.
    static const json none = json::array();
    ADD_FAILURE() << "no scene " << scene << " in the dump";
    return none;
}

const json& ObjectEntry(const json& objects, const std::string& path) {
    for (const json& o : objects)
        if (o["path"] == path) return o;
    static const json none;
    ADD_FAILURE() << "no object " << path << " in the dump";
    return none;
}

// The shorter way round the circle, from 0 to 180. For 359 and 1 the difference is 358, and 360 -
// 358 gives 2; for 350 and -10 it is 360, which fmod turns into 0.
double AngleGap(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// Equal, numbers within a small tolerance (angles modulo 360, since Euler angles come back
// from a quaternion).
void ExpectNear(const json& a, const json& b, const std::string& where, bool angles = false) {
    // Comes before the type check because JSON keeps whole and fractional numbers as different
    // types: 2 and 2.0 must count as equal here.
    if (a.is_number() && b.is_number()) {
        const double gap = angles ? AngleGap(a.get<double>(), b.get<double>())
                                  : std::fabs(a.get<double>() - b.get<double>());
        EXPECT_LT(gap, 1e-3) << where << ": " << a << " vs " << b;
        return;
    }
    // In a recursive call this ASSERT leaves only that call, so the caller goes on to compare the
    // other elements.
    ASSERT_EQ(a.type(), b.type()) << where << ": " << a << " vs " << b;
    if (a.is_array()) {
        ASSERT_EQ(a.size(), b.size()) << where;
        for (size_t i = 0; i < a.size(); ++i)
            ExpectNear(a[i], b[i], where + "[" + std::to_string(i) + "]", angles);
    } else if (a.is_object()) {
        // Equal sizes, with each key of a found in b, mean that neither side has a key the other
        // lacks.
        ASSERT_EQ(a.size(), b.size()) << where;
        for (auto it = a.begin(); it != a.end(); ++it) {
            // Must come before b[it.key()]: on a const object, [] needs a key that exists.
            ASSERT_TRUE(b.contains(it.key())) << where << "." << it.key();
            // Once switched on by a "rotation" or "turn" key, angles stays on for everything below
            // it, so the numbers inside the array are compared as angles too.
            ExpectNear(*it, b[it.key()], where + "." + it.key(),
                       angles || it.key() == "rotation" || it.key() == "turn");
        }
    } else {
        EXPECT_EQ(a, b) << where;
    }
}

platform::Vec3 Vec(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Builds objects and components from a dump's object list, then sets every field through
// the field-edit API, so every value the dump wrote must read back.
void RebuildFromDump(platform::World& world, const json& objects) {
    std::vector<std::pair<GameObject*, bool>> made;
    // Points at the values inside objects, so the caller's list must stay alive and unchanged
    // until the fields are set.
    std::vector<std::pair<platform::Component*, const json*>> fields;
    for (const json& o : objects) {
        const std::string path = o["path"];
        // For "Holder/Child" the parent is "Holder" and the name "Child". Without a slash, slash
        // is npos, and npos + 1 wraps to 0, so the substr below takes the whole path as the name.
        // The parent is looked up in the world being built, so the list must name parents before
        // their children.
        const size_t slash = path.rfind('/');
        GameObject* parent = slash == std::string::npos
                                 ? nullptr
                                 : platform::FindByPath(world, path.substr(0, slash));
        // Objects start inactive and get their recorded state in the last loop, when their
        // components and fields are in place.
        GameObject& obj = world.CreateInactiveObject(path.substr(slash + 1),
                                                     parent ? &parent->transform() : nullptr);
        obj.SetTag(o["tag"]);
        obj.SetLayer(o["layer"]);
        obj.transform().SetLocalPosition(Vec(o["local"]["position"]));
        obj.transform().SetLocalRotation(platform::Quat::Euler(Vec(o["local"]["rotation"])));
        obj.transform().SetLocalScale(Vec(o["local"]["scale"]));
        for (const json& c : o["components"]) {
            const auto* type =
                platform::TypeRegistry::Global().FindComponent(c["type"].get<std::string>());
            ASSERT_TRUE(type);
            platform::Component& added = obj.AddComponent(type->Create(), type->hooks());
            added.SetEnabled(c["enabled"]);
            fields.push_back({&added, &c["fields"]});
        }
        made.push_back({&obj, o["activeSelf"]});
    }
    // A second pass, because a field may refer to an object or component that comes later in the
    // list, and SetField refuses a path that leads nowhere.
    for (const auto& [component, values] : fields) {
        for (auto it = values->begin(); it != values->end(); ++it) {
            auto set = platform::SetField(*component, it.key(), *it);
            EXPECT_TRUE(set) << set.error().ToString();
        }
    }
    // Backwards, so children get their own state before the parents listed ahead of them.
    for (auto it = made.rbegin(); it != made.rend(); ++it) it->first->SetActive(it->second);
}

// Loads the scene in one world, dumps it, rebuilds a second world from the dump alone and compares
// the two dumps. The first world is gone before the second is made, so nothing can carry over but
// the JSON and the project.
TEST(ContentLoad, SceneWithEveryValueKindDumpsAndLoadsBack) {
    auto project = OpenFixture();
    ASSERT_TRUE(project);
    json first;
    {
        testing_support::TestWorld tw;
        LoadFixtureScene(tw.world(), project, 0);
        // The dump is a temporary that dies at the end of this statement, so first has to be a
        // copy and not a reference.
        first = SceneObjects(platform::DumpWorld(tw.world()), "Kinds");

        const json& holder = ObjectEntry(first, "Holder");
        EXPECT_EQ(holder["layer"], 8);
        EXPECT_EQ(holder["tag"], "Player");
        const json expected = json::parse(R"({
            "count": 42, "speed": 2.5, "flag": true, "label": "hello", "mode": "Fly",
            "size": [3, 4], "offset": [1, 2, 3], "tint": [0.25, 0.5, 0.75, 1], "mask": [8, 9],
            "target": "Holder/Child", "anchor": "Other", "peer": "Holder/Child:Kinds",
            "material": "materials/Red.json", "spawn": "templates/Gate.json", "mesh": "builtin/Cube",
            "clip": "sounds/hit.wav", "sprite": "sprites/coin.png", "font": "fonts/main.ttf",
            "entry": "data/Level1.json", "counts": [1, 2, 3], "flags": [true, false],
            "modes": ["Run", "Idle"], "targets": ["Other", null, "Holder"],
            "materials": ["materials/Red.json", "materials/Blue.json"]})");
        const json& kinds = holder["components"][0]["fields"];
        // Walks the expected keys, so a field left out of the list is not compared. turn is left
        // out on purpose and checked below with a tolerance.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            EXPECT_EQ(kinds[it.key()], *it) << it.key();
        }
        ExpectNear(kinds["turn"], json{10, 20, 30}, "turn", true);
        // Compared as a whole entry, so an extra or missing key fails too, and a disabled
        // component has to be dumped as disabled.
        EXPECT_EQ(holder["components"][1], json::parse(R"({"type": "TurboGadget", "enabled": false,
                                                            "fields": {"power": 3, "boost": 1.5}})"));

        const json& child = ObjectEntry(first, "Holder/Child");
        EXPECT_FALSE(child["activeSelf"]);
        EXPECT_EQ(child["components"][0]["fields"]["mask"], json({0, 2}));
        ExpectNear(child["world"]["position"], json{1, 2, 3}, "child world position");
        ExpectNear(child["world"]["scale"], json{2, 2, 2}, "child world scale");

        const json& gate = ObjectEntry(first, "Gate2");
        EXPECT_EQ(gate["layer"], 9);
        EXPECT_EQ(gate["components"][0]["fields"]["count"], 9);
        // target lies inside Gate2 itself, while anchor leads out to another root object.
        EXPECT_EQ(gate["components"][0]["fields"]["target"], "Gate2/Label");
        EXPECT_EQ(gate["components"][0]["fields"]["anchor"], "Other");
        const json& label = ObjectEntry(first, "Gate2/Label");
        EXPECT_EQ(label["components"][0]["fields"]["label"], "x2");
        ExpectNear(label["world"]["position"], json{0, 2, 10}, "label world position");

        auto* entry =
            platform::FindByPath(tw.world(), "Holder")->GetComponent<Kinds>()->entry.get();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->fogStartDistance, 50);
        // The dump shows only asset paths, so this goes to the live component: two references to
        // one template must give the same object, not two loads of it.
        EXPECT_EQ(entry->levelPrefab.get(),
                  platform::FindByPath(tw.world(), "Holder")->GetComponent<Kinds>()->spawn.get());
    }
    json second;
    {
        testing_support::TestWorld tw;
        // This world loads no scene, so it is handed the project directly, before fields that name
        // assets such as materials/Red.json are set.
        platform::SceneManager::Of(tw.world()).SetProject(project);
        RebuildFromDump(tw.world(), first);
        // "Untitled" is the scene the dump lists for objects that were made without loading one.
        second = SceneObjects(platform::DumpWorld(tw.world()), "Untitled");
    }
    ExpectNear(first, second, "objects");
}

TEST(ContentLoad, ProjectSettingsReachTheWorld) {
    auto project = OpenFixture();
    ASSERT_TRUE(project);
    testing_support::TestWorld tw;
    LoadFixtureScene(tw.world(), project, 0);
    const auto& settings = project->settings();
    EXPECT_EQ(tw.clock().targetFrameRate, 30);
    EXPECT_FLOAT_EQ(tw.clock().fixedDeltaTime, 0.01f);
    EXPECT_EQ(settings.physics.solverIterations, 8);
    EXPECT_FLOAT_EQ(settings.physics.gravity.y, -20);
    EXPECT_FALSE(settings.LayersCollide(8, 9));
    // The same pair the other way round: the setting must not depend on the order of the layers.
    EXPECT_FALSE(settings.LayersCollide(9, 8));
    EXPECT_TRUE(settings.LayersCollide(8, 8));
    tw.KeyDown(platform::KeyCode::Space);
    tw.Step();
    EXPECT_TRUE(tw.world().input().GetButtonDown("Jump"));
}

TEST(FieldEdit, SetsByNameValidatesAndRejectsWhatDoesNotFit) {
    auto project = OpenFixture();
    ASSERT_TRUE(project);
    testing_support::TestWorld tw;
    LoadFixtureScene(tw.world(), project, 0);
    auto& kinds = *platform::FindByPath(tw.world(), "Holder")->GetComponent<Kinds>();

    EXPECT_TRUE(platform::SetField(kinds, "count", 7));
    EXPECT_TRUE(platform::SetField(kinds, "target", "Gate2/Label"));
    EXPECT_TRUE(platform::SetField(kinds, "material", "materials/Blue.json"));
    EXPECT_EQ(kinds.count, 7);
    EXPECT_EQ(kinds.target.get(), platform::FindByPath(tw.world(), "Gate2/Label"));
    // The extra parentheses keep the macro from splitting the colour at its commas.
    EXPECT_EQ(kinds.material->color, (platform::Rgba{0, 0, 1, 1}));
    // One for each of the three edits that went through.
    EXPECT_EQ(kinds.validated, 3);
    EXPECT_EQ(*platform::GetField(kinds, "target"), "Gate2/Label");

    struct Bad {
        const char* field;
        json value;
        const char* message;
    };
    // In the targets row the first element is good and only the second fails; the size check after
    // the loop shows that the list was not half replaced.
    const std::vector<Bad> bad = {
        {"count", "seven", "expected a whole number"},
        {"targets", json{"Other", "Nowhere"}, "element 1: no object at path 'Nowhere'"},
        {"mode", "Swim", "not one of Idle, Run, Fly"},
        {"speed", -1, "-1 is not at least 0"},
        {"nope", 1, "unknown field"},
    };
    for (const Bad& b : bad) {
        auto set = platform::SetField(kinds, b.field, b.value);
        ASSERT_FALSE(set) << b.field;
        const platform::ContentError& error = set.error();
        EXPECT_EQ(error.objectPath, "Holder");
        EXPECT_EQ(error.field, std::string("Kinds.") + b.field);
        EXPECT_NE(error.message.find(b.message), std::string::npos) << error.message;
    }
    EXPECT_EQ(kinds.speed, 2.5f);  // a rejected value leaves the old one
    EXPECT_EQ(kinds.targets.size(), 3u);
    // Still 3: a refused edit must not run validation.
    EXPECT_EQ(kinds.validated, 3);
}

TEST(FieldEdit, CallsMethodsTheTableListsIncludingInheritedOnes) {
    auto project = OpenFixture();
    ASSERT_TRUE(project);
    testing_support::TestWorld tw;
    LoadFixtureScene(tw.world(), project, 0);
    GameObject& holder = *platform::FindByPath(tw.world(), "Holder");
    auto& kinds = *holder.GetComponent<Kinds>();
    EXPECT_TRUE(platform::CallMethod(kinds, "Reset"));
    EXPECT_TRUE(platform::CallMethod(kinds, "AddCount", 3));
    EXPECT_TRUE(platform::CallMethod(kinds, "SetLabel", "bye"));
    EXPECT_EQ(kinds.calls, std::vector<std::string>{"Reset"});
    // 42 from the scene plus 3.
    EXPECT_EQ(kinds.count, 45);
    EXPECT_EQ(kinds.label, "bye");
    // Refused in turn: an argument of the wrong kind, an argument for a method that takes none,
    // and a name that is not in the table.
    EXPECT_FALSE(platform::CallMethod(kinds, "AddCount", "three"));
    EXPECT_FALSE(platform::CallMethod(kinds, "Reset", 1));
    EXPECT_FALSE(platform::CallMethod(kinds, "Explode"));

    // A method that takes an object: by path, as a reference field's path is found.
    EXPECT_TRUE(platform::CallMethod(kinds, "Follow", "Other"));
    EXPECT_EQ(kinds.anchor.get(), &platform::FindByPath(tw.world(), "Other")->transform());
    const auto nowhere = platform::CallMethod(kinds, "Follow", "Gone");
    ASSERT_FALSE(nowhere);
    EXPECT_NE(nowhere.error().message.find("no object at path 'Gone'"), std::string::npos);
    EXPECT_FALSE(platform::CallMethod(kinds, "Follow"));

    auto& turbo = *holder.GetComponent<TurboGadget>();
    // The scene has this component disabled with power 3; the call goes through all the same and
    // leaves 6.
    EXPECT_TRUE(platform::CallMethod(turbo, "Boost"));
    EXPECT_EQ(turbo.power, 6);
    EXPECT_TRUE(platform::SetField(turbo, "power", 10));
    EXPECT_EQ(turbo.power, 10);
}

// A UI control's bound call takes the object its binding names, found when the content loads
// (and, in a copy of the control, the copy's own object); once that object is gone the call
// is skipped.
TEST(BoundCall, PassesTheObjectItsBindingNamesAndSkipsOneThatIsGone) {
    RegisterContentTestTypes();
    testing_support::TempFolder dir;
    // Marker comes after Panel in the file, so the binding's argument names an object that is
    // listed later.
    const std::string scene = R"({"objects": [
        {"name": "Panel", "components": [{"type": "Kinds"}, {"type": "Button", "fields":
            {"onClick": [{"target": "Panel:Kinds", "method": "Follow", "argument": "Marker/Tip"}]}}]},
        {"name": "Marker", "children": [{"name": "Tip"}]}]})";
    std::filesystem::create_directories(dir.File("scenes"));
    std::ofstream(dir.File("project.json")) << R"({"scenes": ["scenes/Main.json"]})";
    std::ofstream(dir.File("scenes/Main.json")) << scene;
    auto project = platform::ContentProject::Open(dir.path());
    ASSERT_TRUE(project) << project.error().ToString();
    testing_support::TestWorld tw;
    LoadFixtureScene(tw.world(), *project, 0);
    GameObject& panel = *platform::FindByPath(tw.world(), "Panel");
    GameObject& tip = *platform::FindByPath(tw.world(), "Marker/Tip");
    auto& kinds = *panel.GetComponent<Kinds>();
    auto& button = *panel.GetComponent<platform::Button>();
    button.onClick.Invoke();
    EXPECT_EQ(kinds.anchor.get(), &tip.transform());

    // Cleared by hand, so that a second call that still went through would show up in anchor.
    kinds.anchor = nullptr;
    tw.world().Destroy(tip);
    // Lets the destruction take effect before the second click; tip must not be used from here on.
    tw.Step();
    std::vector<std::string> warnings;
    // Set after the step, so only what Invoke logs is counted. The level is ignored, so any line
    // counts.
    platform::Log::SetSink(
        [&](platform::LogLevel, std::string_view l) { warnings.emplace_back(l); });
    button.onClick.Invoke();
    // Taken off before the checks: the sink holds a reference to the local warnings, and a failed
    // ASSERT would return with it still in place.
    platform::Log::SetSink(nullptr);
    EXPECT_EQ(kinds.anchor.get(), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Marker/Tip is gone"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace content_test
