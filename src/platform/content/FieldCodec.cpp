/*
 * Turns designer values such as numbers, vectors, rotations, colours, layers and enum names from
 * JSON into C++ and back, and describes the accepted JSON as schemas. The codecs in the header
 * call these functions: a reader returns the finished value or throws FieldValueError with an
 * excerpt of the offending JSON, and a writer builds the JSON for dumps. Composite readers and
 * writers rest on ReadFloatValue and FloatJson, so the range check and the rounding rule each live
 * in one place. The schema builders restate the readers' rules separately, so a change to what a
 * reader accepts needs the matching change there.
 */
#include "platform/content/FieldCodec.h"

#include "platform/content/ProjectSettings.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/JsonLimits.h"
#include "platform/core/StdCompat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

// Numbers follow the order of the list, so {"Plus", "Minus"} gives Plus 0 and Minus 1; inserting a
// name in the middle shifts the value of those after it.
EnumNames::EnumNames(std::initializer_list<const char*> sequential) {
    int64_t value = 0;
    for (const char* name : sequential) entries_.emplace_back(std::string(name), value++);
}

EnumNames::EnumNames(std::initializer_list<std::pair<std::string_view, int64_t>> values) {
    for (const auto& [name, value] : values) entries_.emplace_back(std::string(name), value);
}

// Linear search in which the first entry wins when two names share a value. The pointer leads into
// entries_, so it must not outlive this EnumNames.
const std::string* EnumNames::NameOf(int64_t value) const {
    for (const auto& e : entries_)
        if (e.second == value) return &e.first;
    return nullptr;
}

// Exact, case-sensitive match. Returning a pointer lets a caller tell the valid value 0 from a
// name that is not there.
const int64_t* EnumNames::ValueOf(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.first == name) return &e.second;
    return nullptr;
}

// Sorted on a copy; entries_ keeps the order of declaration, which List() shows and NameOf()
// relies on for its first match.
std::vector<int64_t> EnumNames::Values() const {
    std::vector<int64_t> values;
    for (const auto& e : entries_) values.push_back(e.second);
    std::sort(values.begin(), values.end());
    return values;
}

std::string EnumNames::List() const {
    std::string list;
    for (const auto& e : entries_) list += (list.empty() ? "" : ", ") + e.first;
    return list;
}

std::string ShowJson(const Json& value) {
    return JsonExcerpt(value);
}

Json FloatJson(float value) {
    // JSON has no NaN or infinity, so they are written as null. ReadFloatValue refuses null, so
    // such a dump does not read back as a number.
    if (!std::isfinite(value)) return nullptr;
    char buffer[32];
    // Without a precision, to_chars gives the fewest digits that identify the float. Parsing them
    // as a double gives the double nearest to that short text, which the JSON writer then prints
    // just as short; widening the float directly would bring out its binary rounding error.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return static_cast<double>(value);
    double shortest = 0;
    std::from_chars(buffer, end, shortest);
    return shortest;
}

// Whole numbers are accepted too. The range is checked while the value is still a double, because
// converting a double beyond the float range is undefined: 1e39 is refused here, not turned into
// infinity.
float ReadFloatValue(const Json& value) {
    if (!value.is_number()) throw FieldValueError("expected a number, got " + ShowJson(value));
    const double v = value.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        throw FieldValueError(ShowJson(value) + " is out of range for a float");
    }
    return static_cast<float>(v);
}

int32_t ReadInt32Value(const Json& value) {
    // The JSON library keeps non-negative parsed integers as unsigned, and is_number_integer() is
    // true for them as well, so this case must come first. Read as int64_t, a value of 2^63 or
    // more would turn negative and the error would be about the wrong number.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            throw FieldValueError(ShowJson(value) + " is out of range for an int32");
        }
        return static_cast<int32_t>(value.get<uint64_t>());
    }
    if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            throw FieldValueError(ShowJson(value) + " is out of range for an int32");
        }
        return static_cast<int32_t>(v);
    }
    // Floating-point numbers end up here even when they have no fraction: 3.0 is refused, 3 is
    // taken.
    throw FieldValueError("expected a whole number, got " + ShowJson(value));
}

namespace {

// [a, b, ...] or {"x": a, "y": b, ...} with exactly the given components.
template <size_t N>
std::array<float, N> ReadComponents(const Json& value, const char* const (&names)[N],
                                    const char* what) {
    std::array<float, N> out{};
    if (value.is_array() && value.size() == N) {
        for (size_t i = 0; i < N; ++i) out[i] = ReadFloatValue(value[i]);
        return out;
    }
    // With exactly N keys and each of the N names found, there can be no unknown key. {"x": 1,
    // "y": 2, "q": 3} has the right size but no z, so the loop breaks and the general error below
    // is thrown.
    if (value.is_object() && value.size() == N) {
        for (size_t i = 0; i < N; ++i) {
            auto it = value.find(names[i]);
            if (it == value.end()) break;
            out[i] = ReadFloatValue(*it);
            if (i + 1 == N) return out;
        }
    }
    throw FieldValueError(std::string("expected ") + what + ", got " + ShowJson(value));
}

}  // namespace

Vec3 ReadVec3Value(const Json& value) {
    static constexpr const char* kNames[] = {"x", "y", "z"};
    const auto c = ReadComponents(value, kNames, "[x, y, z]");
    return {c[0], c[1], c[2]};
}

void Codec<Vec2>::Read(Vec2& out, const Json& j, ReadContext&) const {
    static constexpr const char* kNames[] = {"x", "y"};
    const auto c = ReadComponents(j, kNames, "[x, y]");
    out = {c[0], c[1]};
}

// Only a four-element array is a quaternion. Everything else goes through ReadVec3Value as Euler
// degrees, so {"x": .., "y": .., "z": ..} works too, while an object with a w is refused.
Quat ReadRotationValue(const Json& value) {
    if (value.is_array() && value.size() == 4) {
        static constexpr const char* kNames[] = {"x", "y", "z", "w"};
        const auto c = ReadComponents(value, kNames, "[x, y, z, w]");
        const Quat q{c[0], c[1], c[2], c[3]};
        // Compares the squared length, so anything shorter than about 1e-6 is refused before
        // Normalized() would have to divide by it. Other lengths are fine: [0, 0, 0, 2] becomes
        // [0, 0, 0, 1].
        if (Quat::Dot(q, q) < 1e-12f) throw FieldValueError("a zero quaternion is no rotation");
        return q.Normalized();
    }
    // The inner error would mention only [x, y, z], so it is replaced by one that names both
    // accepted forms.
    try {
        return Quat::Euler(ReadVec3Value(value));
    } catch (const FieldValueError&) {
        throw FieldValueError(
            "expected Euler degrees [x, y, z] (or a quaternion [x, y, z, w]), got " +
            ShowJson(value));
    }
}

Json Vec3Json(Vec3 v) {
    return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
}

// Rotations are dumped as three Euler angles, also when content gave a quaternion.
Json RotationJson(Quat q) {
    return Vec3Json(q.EulerAngles());
}

Rgba ReadRgbaValue(const Json& value) {
    Rgba c;
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        // Alpha starts at 255, so "#RRGGBB" is opaque.
        unsigned channels[4] = {0, 0, 0, 255};
        // Each step reads the two hex digits at s[1 + i] and s[2 + i]. "#FF8000" runs with i = 0,
        // 2, 4 and gives 255, 128, 0, that is 1, about 0.502 and 0. A string of the wrong shape
        // skips the loop and is refused after it.
        for (size_t i = 0; shapeOk && i + 1 < s.size(); i += 2) {
            auto [end, ec] =
                std::from_chars(s.data() + 1 + i, s.data() + 3 + i, channels[i / 2], 16);
            // The end check catches a pair such as "1G", where from_chars stops after one digit
            // without reporting an error.
            if (ec != std::errc() || end != s.data() + 3 + i) {
                throw FieldValueError("bad colour " + ShowJson(value) +
                                      " (use \"#RRGGBB\" or \"#RRGGBBAA\")");
            }
        }
        if (!shapeOk) {
            throw FieldValueError("bad colour " + ShowJson(value) +
                                  " (use \"#RRGGBB\" or \"#RRGGBBAA\")");
        }
        return {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f,
                channels[3] / 255.0f};
    }
    // With three elements c.a keeps the value a fresh Rgba has.
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float* out[4] = {&c.r, &c.g, &c.b, &c.a};
        for (size_t i = 0; i < value.size(); ++i) *out[i] = ReadFloatValue(value[i]);
    } else if (value.is_object()) {
        static constexpr const char* kNames[] = {"r", "g", "b", "a"};
        float* out[4] = {&c.r, &c.g, &c.b, &c.a};
        size_t seen = 0;
        for (size_t i = 0; i < 4; ++i) {
            if (auto it = value.find(kNames[i]); it != value.end()) {
                *out[i] = ReadFloatValue(*it);
                ++seen;
            } else if (i < 3) {
                throw FieldValueError("a colour needs r, g and b, got " + ShowJson(value));
            }
        }
        // Counting the known channels finds extra keys: {"r", "g", "b", "alpha"} has seen 3
        // against a size of 4.
        if (seen != value.size())
            throw FieldValueError("unknown colour channel in " + ShowJson(value));
    } else {
        throw FieldValueError("expected a colour [r, g, b, a], got " + ShowJson(value));
    }
    // Covers the array and object forms; hex colours have returned already, as a byte over 255
    // cannot leave 0..1.
    for (float v : {c.r, c.g, c.b, c.a}) {
        if (v < 0 || v > 1)
            throw FieldValueError("colour channels are 0..1, got " + ShowJson(value));
    }
    return c;
}

Json Codec<Rgba>::Write(Rgba c) const {
    return Json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
}

// A name must belong to the project, while a number only has to be in range, whether or not the
// project names that layer.
int ReadLayerValue(const Json& value, const ProjectSettings& project) {
    if (value.is_string()) {
        const int layer = project.LayerFromName(value.get_ref<const std::string&>());
        if (layer < 0) throw FieldValueError(ShowJson(value) + " is not a layer of the project");
        return layer;
    }
    if (value.is_number_integer()) {
        const int64_t layer = value.get<int64_t>();
        if (layer < 0 || layer >= kLayerCount) {
            throw FieldValueError("layer " + ShowJson(value) + " is out of range 0..31");
        }
        return static_cast<int>(layer);
    }
    throw FieldValueError("expected a layer name or number, got " + ShowJson(value));
}

void Codec<LayerMask>::Read(LayerMask& out, const Json& j, ReadContext& ctx) const {
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        // -1 is how "every layer" is commonly written.
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<uint32_t>::max()) {
            throw FieldValueError(ShowJson(j) + " is out of range for a layer mask");
        }
        // The conversion wraps modulo 2^32, so -1 and 4294967295 both set all 32 bits; 5 selects
        // layers 0 and 2.
        out.value = static_cast<uint32_t>(v);
        return;
    }
    if (!j.is_array()) throw FieldValueError("expected a list of layer names, got " + ShowJson(j));
    // Collected in a local mask, so out stays unchanged when a later element throws. Naming a
    // layer twice does no harm, since its bit is just set again.
    LayerMask mask;
    for (const Json& layer : j) mask.value |= 1u << ReadLayerValue(layer, ctx.project());
    out = mask;
}

Json Codec<LayerMask>::Write(LayerMask m) const {
    // Layer numbers: a dump then reads the same whatever the project calls its layers.
    Json list = Json::array();
    for (int layer = 0; layer < 32; ++layer)
        if (m.Contains(layer)) list.push_back(layer);
    return list;
}

std::string ObjectPath(const GameObject& obj) {
    return obj.Path();
}

// An unregistered class shows as "Component". Two components of the same type on one object get
// the same path.
std::string ComponentPath(const Component& component) {
    std::string type = TypeRegistry::Global().NameOf(typeid(component));
    return component.gameObject().Path() + ":" + (type.empty() ? "Component" : type);
}

}  // namespace platform

namespace platform {

// The integer bounds are those of ReadInt32Value; the float range is not stated here and is left
// to ReadFloatValue.
Json NumberSchema(bool integer) {
    if (!integer) return {{"type", "number"}};
    return {{"type", "integer"},
            {"minimum", std::numeric_limits<int32_t>::min()},
            {"maximum", std::numeric_limits<int32_t>::max()}};
}

namespace {

// [n, n, ...] or {"x": n, ...}: the first `required` parts, and the others when wanted.
Json PartsSchema(std::initializer_list<const char*> parts, size_t required,
                 const Json& part = NumberSchema(false)) {
    Json items = Json::array();
    Json properties = Json::object();
    Json names = Json::array();
    for (const char* name : parts) {
        items.push_back(part);
        properties[name] = part;
        // Parts become required in list order until the count is reached: for r, g, b, a with
        // required 3, a stays optional. The array form says the same with minItems 3 and maxItems
        // 4.
        if (names.size() < required) names.push_back(name);
    }
    return {{"oneOf",
             {{{"type", "array"},
               {"prefixItems", items},
               {"items", false},
               {"minItems", required},
               {"maxItems", parts.size()}},
              {{"type", "object"},
               {"properties", properties},
               {"required", names},
               {"additionalProperties", false}}}}};
}

}  // namespace

Json VectorSchema(int parts) {
    return parts == 2 ? PartsSchema({"x", "y"}, 2) : PartsSchema({"x", "y", "z"}, 3);
}

Json RotationSchema() {
    return {{"type", "array"},
            {"items", NumberSchema(false)},
            {"minItems", 3},
            {"maxItems", 4},
            {"description", "Euler degrees [x, y, z], or a quaternion [x, y, z, w]"}};
}

Json ColourSchema() {
    Json schema =
        PartsSchema({"r", "g", "b", "a"}, 3, {{"type", "number"}, {"minimum", 0}, {"maximum", 1}});
    // A third alternative beside array and object. The three differ in JSON type, so no value can
    // match two of them, which oneOf would reject.
    schema["oneOf"].push_back(
        {{"type", "string"}, {"pattern", "^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"}});
    return schema;
}

Json LayerMaskSchema() {
    // The schema is built without a project, so any string passes as a layer name here;
    // ReadLayerValue does the real lookup.
    const Json layer = {{"oneOf",
                         {{{"type", "string"}},
                          {{"type", "integer"}, {"minimum", 0}, {"maximum", kLayerCount - 1}}}}};
    return {{"oneOf",
             {{{"type", "array"}, {"items", layer}},
              {{"type", "integer"},
               {"minimum", std::numeric_limits<int32_t>::min()},
               {"maximum", std::numeric_limits<uint32_t>::max()}}}}};
}

Json EnumSchema(const EnumNames& names) {
    Json values = Json::array();
    // Names come first, then the numbers, as the codec reads both: Plus 0 and Minus 1 give
    // ["Plus", "Minus", 0, 1]. NameOf cannot return null here, because each v comes from the same
    // entries.
    for (int64_t v : names.Values()) values.push_back(*names.NameOf(v));
    for (int64_t v : names.Values()) values.push_back(v);
    return {{"enum", values}};
}

Json ObjectPathSchema(bool component) {
    // "Root/Child", or for a component "Root/Child:TypeName".
    const char* pattern = component ? "^[^:]+(:[A-Za-z_][A-Za-z0-9_]*)?$" : "^[^:]+$";
    // A pattern applies to strings only, so null still passes. The type suffix is optional for a
    // component: both "Canvas/Play" and "Canvas/Play:Button" match, whereas a plain object path
    // may hold no colon.
    return {{"type", {"string", "null"}}, {"pattern", pattern}};
}

// In the JSON form the lookaheads refuse a leading slash and ".." as a whole path segment:
// "a/../b.json" fails, "a..b.json" passes.
Json AssetPathSchema(bool json) {
    // Relative to content/, never climbing out of it.
    const char* pattern = json ? "^(?!/)(?!.*(^|/)\\.\\.(/|$)).+\\.json$"
                               : "^(builtin/.+|(?!/)(?!.*(^|/)\\.\\.(/|$)).+)$";
    return {{"type", {"string", "null"}}, {"pattern", pattern}};
}

}  // namespace platform
