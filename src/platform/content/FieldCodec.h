#pragma once
// How each kind of designer field travels between JSON and C++: read (with a reason when
// the value does not fit), write for dumps, copy for the cloner (remapping references into
// the copied hierarchy). One Codec<V> per value type, picked by the field's member type.

#include "platform/content/Asset.h"
#include "platform/content/ContentError.h"
#include "platform/content/LayerMask.h"
#include "platform/content/ReadContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

using Json = nlohmann::json;

// Names of an enumeration's values, for enum fields. Either the names of 0, 1, 2, ... in
// order, or explicit name/value pairs.
class EnumNames {
  public:
    EnumNames() = default;
    EnumNames(std::initializer_list<const char*> sequential);
    EnumNames(std::initializer_list<std::pair<std::string_view, int64_t>> values);

    const std::string* NameOf(int64_t value) const;
    const int64_t* ValueOf(std::string_view name) const;
    bool Has(int64_t value) const { return NameOf(value) != nullptr; }
    // Every defined value, ascending.
    std::vector<int64_t> Values() const;
    // "Plus, Minus, Multiply" for error messages.
    std::string List() const;

  private:
    std::vector<std::pair<std::string, int64_t>> entries_;
};

// A short rendering of a JSON value for error messages.
std::string ShowJson(const Json& value);
// The shortest decimal that reads back as the same float, so dumps show 0.1 and not
// 0.10000000149011612.
Json FloatJson(float value);
float ReadFloatValue(const Json& value);
int32_t ReadInt32Value(const Json& value);
Vec3 ReadVec3Value(const Json& value);
Quat ReadRotationValue(const Json& value);
Rgba ReadRgbaValue(const Json& value);
Json Vec3Json(Vec3 v);
Json RotationJson(Quat q);
// A layer by name or number, for objects and masks.
int ReadLayerValue(const Json& value, const ProjectSettings& project);

// JSON Schemas of the kinds, for the editor's schema of content (draft 2020-12).
Json NumberSchema(bool integer);
// [x, y(, z)] or {"x": .., "y": ..(, "z": ..)}: the limits go on each part of both forms.
Json VectorSchema(int parts);
Json RotationSchema();
Json ColourSchema();
Json LayerMaskSchema();
Json EnumSchema(const EnumNames& names);
// A path of a scene object, or of one of its components when component is set; null allowed.
Json ObjectPathSchema(bool component);
// A path under content/ (or builtin/...); json says the asset is a JSON file.
Json AssetPathSchema(bool json);

// Registered type name of a component or data asset class, or "" (defined with the registry).
std::string RegisteredNameOf(const std::type_info& type);
template <class T>
ComponentFilter FilterFor();

// ---- the codecs ----

template <class V, class Enable = void>
struct Codec {
    static_assert(sizeof(V) == 0,
                  "no content codec for this field type; see platform/content/FieldCodec.h");
};

// Value types copy as they are; only references need the clone map.
struct PlainCopy {
    template <class V>
    void Copy(V& dst, const V& src, const CloneMap&) const {
        dst = src;
    }
};

template <>
struct Codec<int32_t> : PlainCopy {
    std::string Label() const { return "int32"; }
    Json Schema() const { return NumberSchema(true); }
    void Read(int32_t& out, const Json& j, ReadContext&) const { out = ReadInt32Value(j); }
    Json Write(int32_t v) const { return v; }
};

template <>
struct Codec<float> : PlainCopy {
    std::string Label() const { return "float"; }
    Json Schema() const { return NumberSchema(false); }
    void Read(float& out, const Json& j, ReadContext&) const { out = ReadFloatValue(j); }
    Json Write(float v) const { return FloatJson(v); }
};

template <>
struct Codec<bool> : PlainCopy {
    std::string Label() const { return "bool"; }
    Json Schema() const { return {{"type", "boolean"}}; }
    void Read(bool& out, const Json& j, ReadContext&) const {
        if (!j.is_boolean()) throw FieldValueError("expected true or false, got " + ShowJson(j));
        out = j.get<bool>();
    }
    Json Write(bool v) const { return v; }
};

template <>
struct Codec<std::string> : PlainCopy {
    std::string Label() const { return "string"; }
    Json Schema() const { return {{"type", "string"}}; }
    void Read(std::string& out, const Json& j, ReadContext&) const {
        if (!j.is_string()) throw FieldValueError("expected a string, got " + ShowJson(j));
        out = j.get<std::string>();
    }
    Json Write(const std::string& v) const { return v; }
};

template <>
struct Codec<Vec2> : PlainCopy {
    std::string Label() const { return "Vec2"; }
    Json Schema() const { return VectorSchema(2); }
    void Read(Vec2& out, const Json& j, ReadContext&) const;
    Json Write(Vec2 v) const { return Json::array({FloatJson(v.x), FloatJson(v.y)}); }
};

template <>
struct Codec<Vec3> : PlainCopy {
    std::string Label() const { return "Vec3"; }
    Json Schema() const { return VectorSchema(3); }
    void Read(Vec3& out, const Json& j, ReadContext&) const { out = ReadVec3Value(j); }
    Json Write(Vec3 v) const { return Vec3Json(v); }
};

// Euler degrees [x, y, z] as designers write them; [x, y, z, w] is taken as a quaternion.
template <>
struct Codec<Quat> : PlainCopy {
    std::string Label() const { return "rotation"; }
    Json Schema() const { return RotationSchema(); }
    void Read(Quat& out, const Json& j, ReadContext&) const { out = ReadRotationValue(j); }
    Json Write(Quat q) const { return RotationJson(q); }
};

// [r, g, b], [r, g, b, a], {"r":..}, or "#RRGGBB" / "#RRGGBBAA"; channels 0..1.
template <>
struct Codec<Rgba> : PlainCopy {
    std::string Label() const { return "Rgba"; }
    Json Schema() const { return ColourSchema(); }
    void Read(Rgba& out, const Json& j, ReadContext&) const { out = ReadRgbaValue(j); }
    Json Write(Rgba c) const;
};

// A list of layer names (or numbers 0..31), or the mask as one number.
template <>
struct Codec<LayerMask> : PlainCopy {
    std::string Label() const { return "layer mask"; }
    Json Schema() const { return LayerMaskSchema(); }
    void Read(LayerMask& out, const Json& j, ReadContext& ctx) const;
    Json Write(LayerMask m) const;
};

// Enumerations by name, or by number when the number is one of the values.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy {
    EnumNames names;
    explicit Codec(EnumNames n) : names(std::move(n)) {}
    std::string Label() const { return "one of " + names.List(); }
    Json Schema() const { return EnumSchema(names); }
    void Read(E& out, const Json& j, ReadContext&) const {
        if (j.is_string()) {
            const int64_t* value = names.ValueOf(j.get_ref<const std::string&>());
            if (!value) throw FieldValueError(ShowJson(j) + " is not one of " + names.List());
            out = static_cast<E>(*value);
            return;
        }
        if (j.is_number_integer() && names.Has(j.get<int64_t>())) {
            out = static_cast<E>(j.get<int64_t>());
            return;
        }
        throw FieldValueError("expected one of " + names.List() + ", got " + ShowJson(j));
    }
    Json Write(E v) const {
        const auto n = static_cast<int64_t>(v);
        if (const std::string* name = names.NameOf(n)) return *name;
        return n;
    }
};

// Scene objects, transforms and components by path: "Canvas/Play" or "Canvas/Play:Button".
template <class T>
struct Codec<Ref<T>> {
    std::string Label() const {
        if constexpr (std::is_same_v<T, GameObject>)
            return "Ref<GameObject>";
        else if constexpr (std::is_same_v<T, Transform>)
            return "Ref<Transform>";
        else
            return "Ref<" + FilterFor<T>().label + ">";
    }
    Json Schema() const {
        return ObjectPathSchema(!std::is_same_v<T, GameObject> && !std::is_same_v<T, Transform>);
    }
    void Read(Ref<T>& out, const Json& j, ReadContext& ctx) const {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) throw FieldValueError("expected a path or null, got " + ShowJson(j));
        const std::string& path = j.get_ref<const std::string&>();
        if constexpr (std::is_same_v<T, GameObject>) {
            out = ctx.ResolveObject(path);
        } else if constexpr (std::is_same_v<T, Transform>) {
            GameObject* obj = ctx.ResolveObject(path);
            out = obj ? &obj->transform() : nullptr;
        } else {
            out = static_cast<T*>(ctx.ResolveComponent(path, FilterFor<T>()).live);
        }
    }
    Json Write(const Ref<T>& ref) const;
    void Copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& map) const {
        T* target = src.get();
        Object* copy = target ? map.Find(target) : nullptr;
        dst = copy ? static_cast<T*>(copy) : target;
    }
};

// Assets by their path under content/.
template <class T>
struct Codec<AssetRef<T>> : PlainCopy {
    std::string Label() const {
        if constexpr (requires { T::kKind; })
            return std::string("AssetRef<") + T::kKind + ">";
        else
            return "AssetRef<" + RegisteredNameOf(typeid(T)) + ">";
    }
    Json Schema() const {
        if constexpr (requires { T::kKind; }) {
            const std::string_view kind = T::kKind;
            return AssetPathSchema(kind == "Material" || kind == "Template");
        } else {
            return AssetPathSchema(true);  // a data asset
        }
    }
    void Read(AssetRef<T>& out, const Json& j, ReadContext& ctx) const {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) {
            throw FieldValueError("expected an asset path or null, got " + ShowJson(j));
        }
        std::shared_ptr<Asset> asset = ctx.ResolveAsset(j.get<std::string>(), &T::Load);
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) {
            throw FieldValueError("asset " + ShowJson(j) + " is a " + asset->KindName() +
                                  ", not what " + Label() + " takes");
        }
        out = AssetRef<T>(std::move(typed));
    }
    Json Write(const AssetRef<T>& ref) const { return ref ? Json(ref->path()) : Json(nullptr); }
};

// Arrays and lists of any of the above.
template <class E>
struct Codec<std::vector<E>> {
    Codec<E> element;
    template <class... A>
    explicit Codec(A&&... args) : element(std::forward<A>(args)...) {}

    std::string Label() const { return "list of " + element.Label(); }
    Json Schema() const { return {{"type", "array"}, {"items", element.Schema()}}; }
    void Read(std::vector<E>& out, const Json& j, ReadContext& ctx) const {
        if (!j.is_array()) throw FieldValueError("expected a list, got " + ShowJson(j));
        std::vector<E> values;
        values.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            E value{};
            try {
                element.Read(value, j[i], ctx);
            } catch (const FieldValueError& e) {
                throw FieldValueError("element " + std::to_string(i) + ": " + e.what());
            }
            values.push_back(std::move(value));
        }
        out = std::move(values);
    }
    Json Write(const std::vector<E>& values) const {
        Json list = Json::array();
        for (const E& v : values) list.push_back(element.Write(v));
        return list;
    }
    void Copy(std::vector<E>& dst, const std::vector<E>& src, const CloneMap& map) const {
        std::vector<E> values(src.size());
        for (size_t i = 0; i < src.size(); ++i) {
            E value{};
            element.Copy(value, static_cast<const E&>(src[i]), map);
            values[i] = std::move(value);
        }
        dst = std::move(values);
    }
};

// ---- reference paths for dumps ----

std::string ObjectPath(const GameObject& obj);
std::string ComponentPath(const Component& component);

template <class T>
Json Codec<Ref<T>>::Write(const Ref<T>& ref) const {
    T* target = ref.get();
    if (!target) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return ObjectPath(*target);
    else if constexpr (std::is_same_v<T, Transform>)
        return ObjectPath(target->gameObject());
    else
        return ComponentPath(*target);
}

}  // namespace platform
