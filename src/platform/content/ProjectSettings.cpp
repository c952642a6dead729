/*
 * Reads a project document into a ProjectSettings value and hands the runtime parts of it to a
 * world. FromJson starts from the constructor's defaults and replaces only what the document
 * mentions, passing each section through Reader, which rejects unknown keys and turns bad values
 * into a ContentException naming the file and field. Layer names are read before the collision
 * pairs that refer to them, and those pairs are stored in the physics settings. ApplyTo then
 * passes timing, input and physics on to the world.
 */
#include "platform/content/ProjectSettings.h"

#include "platform/content/ContentError.h"
#include "platform/content/FieldCodec.h"
#include "platform/content/FieldLimits.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <initializer_list>

namespace platform {

namespace {

using nlohmann::json;

// Shared checks for one document. It keeps only a reference to the file name, so it must not
// outlive the string given to FromJson.
struct Reader {
    const std::string& file;

    [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
        throw ContentException({file, "", field, message});
    }
    // Also proves that the value is an object, which the key lookups after each call rely on. An
    // unknown key "axis" under "input" is reported as "input.axis"; at the top level, where the
    // prefix is empty, just as "axis".
    void OnlyKeys(const json& object, const std::string& where,
                  std::initializer_list<std::string_view> allowed) const {
        if (!object.is_object()) Fail(where, "expected an object");
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
                Fail(where.empty() ? it.key() : where + "." + it.key(), "unknown key");
            }
        }
    }
    // Runs read, turning a value error into one that names the field.
    template <class F>
    auto Value(const std::string& field, F&& read) const {
        // Only FieldValueError is translated; other exceptions pass through unchanged. The catch
        // branch needs no return value because Fail never returns.
        try {
            return read();
        } catch (const FieldValueError& e) {
            Fail(field, e.what());
        }
    }
    // Reads a value and applies its limits, naming the field in a failure.
    template <class V, class F>
    V Limited(const std::string& field, F&& read, const FieldLimits<V>& limits) const {
        // The limit check runs inside the same wrapper as the read, so an out-of-range value is
        // reported under the field name just like a malformed one.
        return Value(field, [&] {
            const V v = read();
            limits.CheckValue(v);
            return v;
        });
    }
    std::string String(const json& value, const std::string& field) const {
        // Nothing is converted: the number 5 is refused, not read as "5".
        if (!value.is_string()) Fail(field, "expected a string, got " + ShowJson(value));
        return value.get<std::string>();
    }
    KeyCode Key(const json& value, const std::string& field) const {
        const std::string name = String(value, field);
        auto key = KeyFromName(name);
        if (!key) Fail(field, "'" + name + "' is not a key name");
        return *key;
    }
};

// Axes and buttons are independent: a list that is present replaces the default list whole, and
// one that is absent leaves the defaults in place.
void ReadInput(const Reader& r, const json& input, ProjectSettings& p) {
    r.OnlyKeys(input, "input", {"axes", "buttons"});
    if (auto axes = input.find("axes"); axes != input.end()) {
        if (!axes->is_array()) r.Fail("input.axes", "expected a list of axes");
        // Clearing first means an empty list leaves the project with no axes at all, and a project
        // that wants to add one axis must repeat the defaults it still needs.
        p.axes.clear();
        for (size_t i = 0; i < axes->size(); ++i) {
            const std::string where = "input.axes[" + std::to_string(i) + "]";
            const json& a = (*axes)[i];
            r.OnlyKeys(a, where,
                       {"name", "negative", "positive", "altNegative", "altPositive", "gravity",
                        "sensitivity", "snap"});
            // Starts from the struct's own initial values, which remain for every optional key the
            // document omits.
            AxisConfig axis;
            if (!a.contains("name")) r.Fail(where, "an axis needs a name");
            axis.name = r.String(a["name"], where + ".name");
            // Pairs each key with the member it fills, so the four bindings share one check. The
            // pointers refer to the local axis, which is moved into the list only after the loop.
            for (auto [key, out] : {std::pair{"negative", &axis.negative},
                                    {"positive", &axis.positive},
                                    {"altNegative", &axis.altNegative},
                                    {"altPositive", &axis.altPositive}}) {
                if (a.contains(key)) *out = r.Key(a[key], where + "." + key);
            }
            if (a.contains("gravity")) {
                // Zero is accepted here and for sensitivity; negative values are refused.
                axis.gravity = r.Limited(
                    where + ".gravity", [&] { return ReadFloatValue(a["gravity"]); },
                    FieldLimits<float>().AtLeast(0));
            }
            if (a.contains("sensitivity")) {
                axis.sensitivity = r.Limited(
                    where + ".sensitivity", [&] { return ReadFloatValue(a["sensitivity"]); },
                    FieldLimits<float>().AtLeast(0));
            }
            if (a.contains("snap")) {
                if (!a["snap"].is_boolean()) r.Fail(where + ".snap", "expected true or false");
                axis.snap = a["snap"].get<bool>();
            }
            p.axes.push_back(std::move(axis));
        }
    }
    if (auto buttons = input.find("buttons"); buttons != input.end()) {
        if (!buttons->is_array()) r.Fail("input.buttons", "expected a list of buttons");
        // Same replacement rule as for axes: the default buttons do not survive a given list.
        p.buttons.clear();
        for (size_t i = 0; i < buttons->size(); ++i) {
            const std::string where = "input.buttons[" + std::to_string(i) + "]";
            const json& b = (*buttons)[i];
            r.OnlyKeys(b, where, {"name", "key", "altKey"});
            ButtonConfig button;
            if (!b.contains("name")) r.Fail(where, "a button needs a name");
            button.name = r.String(b["name"], where + ".name");
            if (b.contains("key")) button.key = r.Key(b["key"], where + ".key");
            if (b.contains("altKey")) button.altKey = r.Key(b["altKey"], where + ".altKey");
            p.buttons.push_back(std::move(button));
        }
    }
}

// A name's position in the list is its layer number. Names must all be in place before the
// collision pairs are read, because ReadLayerValue is given the settings to interpret each entry.
void ReadLayers(const Reader& r, const json& doc, ProjectSettings& p) {
    if (auto layers = doc.find("layers"); layers != doc.end()) {
        if (!layers->is_array() || layers->size() > kLayerCount) {
            r.Fail("layers", "expected a list of up to 32 layer names (\"\" for an unnamed layer)");
        }
        // Drops the default names too. With ["Default", "Water"], layers 0 and 1 are named and
        // layer 5 is no longer "UI".
        p.layers.fill("");
        for (size_t i = 0; i < layers->size(); ++i) {
            p.layers[i] = r.String((*layers)[i], "layers[" + std::to_string(i) + "]");
            // Compares with earlier entries only, which is enough to find every repeat. ["A", "",
            // "A"] fails at layers[2], while any number of empty names may repeat.
            for (size_t j = 0; j < i; ++j) {
                if (!p.layers[i].empty() && p.layers[i] == p.layers[j]) {
                    r.Fail("layers[" + std::to_string(i) + "]",
                           "layer name '" + p.layers[i] + "' is used twice");
                }
            }
        }
    }
    // Layers read after their names are known.
    if (auto ignore = doc.find("ignoreCollisions"); ignore != doc.end()) {
        if (!ignore->is_array())
            r.Fail("ignoreCollisions", "expected a list of [layer, layer] pairs");
        for (size_t i = 0; i < ignore->size(); ++i) {
            const std::string where = "ignoreCollisions[" + std::to_string(i) + "]";
            const json& pair = (*ignore)[i];
            // The size is checked before the two entries are indexed.
            if (!pair.is_array() || pair.size() != 2)
                r.Fail(where, "expected a [layer, layer] pair");
            const int a = r.Value(where, [&] { return ReadLayerValue(pair[0], p); });
            const int b = r.Value(where, [&] { return ReadLayerValue(pair[1], p); });
            // Pairs can only switch collisions off; a pair the document does not list keeps its
            // default.
            p.SetLayersCollide(a, b, false);
        }
    }
}

}  // namespace

// These defaults hold for a project that omits the matching sections, since FromJson begins with a
// default-constructed value.
ProjectSettings::ProjectSettings() {
    layers[0] = "Default";
    layers[2] = "Ignore Raycast";
    layers[5] = "UI";
    axes = DefaultAxes();
    buttons = DefaultButtons();
}

// Returns -1 when no layer has the name. An empty name gives -1 too and never matches an unnamed
// layer.
int ProjectSettings::LayerFromName(std::string_view name) const {
    for (int i = 0; i < kLayerCount; ++i)
        if (!layers[i].empty() && layers[i] == name) return i;
    return -1;
}

// Built-in tags count as present even when the project does not list them.
bool ProjectSettings::HasTag(std::string_view tag) const {
    return std::find(kBuiltinTags.begin(), kBuiltinTags.end(), tag) != kBuiltinTags.end() ||
           std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Collision pairs live in the physics settings, so ApplyTo passes them on with the rest and needs
// no separate step.
bool ProjectSettings::LayersCollide(int a, int b) const {
    return physics.LayersCollide(a, b);
}

void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
    physics.SetLayersCollide(a, b, collide);
}

// Stops at the first error by throwing. The result is built in a local, so a caller never receives
// half-read settings.
ProjectSettings ProjectSettings::FromJson(const nlohmann::json& doc, const std::string& file) {
    const Reader r{file};
    r.OnlyKeys(doc, "",
               {"scenes", "layers", "tags", "ignoreCollisions", "input", "physics", "ui",
                "targetFrameRate"});
    ProjectSettings p;
    auto scenes = doc.find("scenes");
    // The scene list is the one required section, and it may not be empty. An entry's position
    // becomes its build index, so reordering the list renumbers the scenes.
    if (scenes == doc.end() || !scenes->is_array() || scenes->empty()) {
        r.Fail("scenes", "a project lists its scenes, build index 0 first");
    }
    for (size_t i = 0; i < scenes->size(); ++i) {
        p.scenes.push_back(r.String((*scenes)[i], "scenes[" + std::to_string(i) + "]"));
    }
    ReadLayers(r, doc, p);
    if (auto tags = doc.find("tags"); tags != doc.end()) {
        if (!tags->is_array()) r.Fail("tags", "expected a list of tag names");
        for (size_t i = 0; i < tags->size(); ++i) {
            // Repeated tags are kept as written; HasTag only searches for a match, so a repeat
            // does not change its answer.
            p.tags.push_back(r.String((*tags)[i], "tags[" + std::to_string(i) + "]"));
        }
    }
    if (auto input = doc.find("input"); input != doc.end()) ReadInput(r, *input, p);
    if (auto physics = doc.find("physics"); physics != doc.end()) {
        // The members below are set one by one. Replacing p.physics as a whole would lose the
        // collision pairs that ReadLayers has already stored in it.
        r.OnlyKeys(*physics, "physics", {"gravity", "fixedTimestep", "solverIterations"});
        if (physics->contains("gravity")) {
            p.physics.gravity =
                r.Value("physics.gravity", [&] { return ReadVec3Value((*physics)["gravity"]); });
        }
        if (physics->contains("fixedTimestep")) {
            // The limit is strict, so a step of 0 is refused, unlike the axis limits, which allow
            // 0.
            p.physics.fixedTimestep = r.Limited(
                "physics.fixedTimestep",
                [&] { return ReadFloatValue((*physics)["fixedTimestep"]); },
                FieldLimits<float>().Above(0));
        }
        if (physics->contains("solverIterations")) {
            p.physics.solverIterations = r.Limited(
                "physics.solverIterations",
                [&] { return ReadInt32Value((*physics)["solverIterations"]); },
                FieldLimits<int32_t>().AtLeast(1));
        }
    }
    if (auto ui = doc.find("ui"); ui != doc.end()) {
        r.OnlyKeys(*ui, "ui", {"referenceResolution"});
        if (ui->contains("referenceResolution")) {
            const Json& res = (*ui)["referenceResolution"];
            // Checked before the entries are read, since the reader below indexes both of them.
            if (!res.is_array() || res.size() != 2)
                r.Fail("ui.referenceResolution", "expected [width, height]");
            p.referenceResolution = r.Limited(
                "ui.referenceResolution",
                [&] {
                    // Both numbers are read inside the wrapped call, so a bad width or height is
                    // reported under the one field name.
                    return Vec2{ReadFloatValue(res[0]), ReadFloatValue(res[1])};
                },
                FieldLimits<Vec2>().Above(Vec2::Zero()));
        }
    }
    if (auto fps = doc.find("targetFrameRate"); fps != doc.end()) {
        // Zero lies outside the range and is refused, so a project cannot write 0 to mean no
        // target; leaving the key out keeps the default.
        p.targetFrameRate = r.Limited(
            "targetFrameRate", [&] { return ReadInt32Value(*fps); },
            FieldLimits<int32_t>().InRange(1, 1000));
    }
    return p;
}

// Layer names, tags, scenes and the reference resolution are not passed on here. The clock
// receives plain copies, so a later change to these settings reaches it only through another call.
void ProjectSettings::ApplyTo(World& world) const {
    world.clock().fixedDeltaTime = physics.fixedTimestep;
    world.clock().targetFrameRate = targetFrameRate;
    world.input().Configure(axes, buttons);
    PhysicsWorld::Of(world).Configure(physics);
}

}  // namespace platform
