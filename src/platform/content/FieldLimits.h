#pragma once
// The values a designer field takes beyond its kind: a mass above 0, a volume in 0..1, a list
// that is not empty. A field's entry in its table carries them,
//
//   t.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass).Above(0);
//   t.Field("volume", &AudioSource::volume).InRange(0, 1);
//
// and every read of content applies them (the check, the build, field edits and data assets),
// so a bad value fails at load with one line naming it. Numbers compare as they are; Vec2 and
// Vec3 compare each component with the bound's.

#include "platform/content/ContentError.h"
#include "platform/core/StdCompat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

// Values with an order a bound can set: int32 and float fields, and Vec2 and Vec3 by component.
template <class V>
concept OrderedValue = std::same_as<V, int32_t> || std::same_as<V, float> ||
    std::same_as<V, Vec2> || std::same_as<V, Vec3>;

// Values that can be empty: texts and lists.
template <class V>
concept SizedValue = requires(const V& v) {
    { v.empty() } -> std::same_as<bool>;
};

// "-1", "0.02", "[0, 0, 0]": a value or a bound as a limit's message shows it.
template <OrderedValue V>
std::string ShowLimitValue(const V& v) {
    if constexpr (std::is_same_v<V, Vec2>) {
        return "[" + ShowLimitValue(v.x) + ", " + ShowLimitValue(v.y) + "]";
    } else if constexpr (std::is_same_v<V, Vec3>) {
        return "[" + ShowLimitValue(v.x) + ", " + ShowLimitValue(v.y) + ", " + ShowLimitValue(v.z) +
               "]";
    } else {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
        return std::string(buffer, result.ptr);
    }
}

// The limits of one value; a field's table entry is one (see ValueField), and readers of
// other settings build their own: FieldLimits<float>().Above(0).CheckValue(step).
template <class V>
class FieldLimits {
  public:
    FieldLimits& Above(const V& bound) requires OrderedValue<V> { return Add(Kind::Above, bound); }
    FieldLimits& AtLeast(const V& bound) requires OrderedValue<V> {
        return Add(Kind::AtLeast, bound);
    }
    FieldLimits& AtMost(const V& bound) requires OrderedValue<V> {
        return Add(Kind::AtMost, bound);
    }
    FieldLimits& Below(const V& bound) requires OrderedValue<V> { return Add(Kind::Below, bound); }
    // Both ends included.
    FieldLimits& InRange(const V& low, const V& high) requires OrderedValue<V> {
        return Add(Kind::InRange, low, high);
    }
    FieldLimits& NotEmpty() requires SizedValue<V> { return Add(Kind::NotEmpty); }

    // Throws FieldValueError for the first limit the value breaks: "-1 is not above 0".
    void CheckValue(const V& value) const {
        for (const Rule& rule : rules_) {
            if (!Holds(rule, value)) throw FieldValueError(Describe(rule, value));
        }
    }

    // Each limit as a designer reads it: "above 0", "in 0..1", "not empty".
    std::vector<std::string> LimitTexts() const {
        std::vector<std::string> out;
        for (const Rule& rule : rules_) {
            if constexpr (!OrderedValue<V>) {
                out.push_back("not empty");
            } else {
                const std::string low = ShowLimitValue(rule.low);
                switch (rule.kind) {
                    case Kind::Above:
                        out.push_back("above " + low);
                        break;
                    case Kind::AtLeast:
                        out.push_back("at least " + low);
                        break;
                    case Kind::AtMost:
                        out.push_back("at most " + low);
                        break;
                    case Kind::Below:
                        out.push_back("below " + low);
                        break;
                    case Kind::InRange:
                        out.push_back("in " + low + ".." + ShowLimitValue(rule.high));
                        break;
                    case Kind::NotEmpty:
                        out.push_back("not empty");
                        break;
                }
            }
        }
        return out;
    }

    // Writes the limits into schema, the JSON Schema of the value's kind: numbers get minimum,
    // maximum, exclusiveMinimum and exclusiveMaximum (Vec2 and Vec3 on each part of both their
    // forms), texts and lists minLength or minItems.
    void AddLimitsTo(nlohmann::json& schema) const {
        for (const Rule& rule : rules_) {
            if constexpr (SizedValue<V>) {
                if (rule.kind != Kind::NotEmpty) continue;
                if constexpr (std::is_same_v<V, std::string>) {
                    schema["minLength"] = 1;
                } else {
                    schema["minItems"] = 1;
                }
            } else if constexpr (std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3>) {
                constexpr const char* kParts[] = {"x", "y", "z"};
                const float low[] = {rule.low.x, rule.low.y, PartZ(rule.low)};
                const float high[] = {rule.high.x, rule.high.y, PartZ(rule.high)};
                for (size_t i = 0; i < (std::is_same_v<V, Vec2> ? 2u : 3u); ++i) {
                    AddBounds(schema["oneOf"][0]["prefixItems"][i], rule.kind, low[i], high[i]);
                    AddBounds(schema["oneOf"][1]["properties"][kParts[i]], rule.kind, low[i],
                              high[i]);
                }
            } else if constexpr (OrderedValue<V>) {
                AddBounds(schema, rule.kind, rule.low, rule.high);
            }
        }
    }

  private:
    enum class Kind { Above, AtLeast, AtMost, Below, InRange, NotEmpty };

    static float PartZ(const V& v) {
        if constexpr (std::is_same_v<V, Vec3>) {
            return v.z;
        } else {
            (void)v;
            return 0;
        }
    }
    // A bound as the shortest number that reads back as it (0.1, not 0.10000000149).
    template <class N>
    static nlohmann::json Bound(N value) {
        return nlohmann::json::parse(ShowLimitValue(value));
    }
    template <class N>
    static void AddBounds(nlohmann::json& schema, Kind kind, N low, N high) {
        switch (kind) {
            case Kind::Above:
                schema["exclusiveMinimum"] = Bound(low);
                break;
            case Kind::AtLeast:
                schema["minimum"] = Bound(low);
                break;
            case Kind::AtMost:
                schema["maximum"] = Bound(low);
                break;
            case Kind::Below:
                schema["exclusiveMaximum"] = Bound(low);
                break;
            case Kind::InRange:
                schema["minimum"] = Bound(low);
                schema["maximum"] = Bound(high);
                break;
            case Kind::NotEmpty:
                break;
        }
    }
    struct Rule {
        Kind kind;
        V low;
        V high;
    };

    // cmp on every component of a and b.
    template <class F>
    static bool Each(const V& a, const V& b, F cmp) {
        if constexpr (std::is_same_v<V, Vec2>) {
            return cmp(a.x, b.x) && cmp(a.y, b.y);
        } else if constexpr (std::is_same_v<V, Vec3>) {
            return cmp(a.x, b.x) && cmp(a.y, b.y) && cmp(a.z, b.z);
        } else {
            return cmp(a, b);
        }
    }

    static bool Holds(const Rule& rule, const V& v) {
        if constexpr (SizedValue<V>) {
            return rule.kind != Kind::NotEmpty || !v.empty();
        } else if constexpr (!OrderedValue<V>) {
            return true;  // a field of another kind takes no limits
        } else {
            switch (rule.kind) {
                case Kind::Above:
                    return Each(v, rule.low, [](auto a, auto b) { return a > b; });
                case Kind::AtLeast:
                    return Each(v, rule.low, [](auto a, auto b) { return a >= b; });
                case Kind::AtMost:
                    return Each(v, rule.low, [](auto a, auto b) { return a <= b; });
                case Kind::Below:
                    return Each(v, rule.low, [](auto a, auto b) { return a < b; });
                case Kind::InRange:
                    return Each(v, rule.low, [](auto a, auto b) { return a >= b; }) &&
                           Each(v, rule.high, [](auto a, auto b) { return a <= b; });
                case Kind::NotEmpty:
                    return true;
            }
            return true;
        }
    }

    static std::string Describe(const Rule& rule, const V& v) {
        if constexpr (!OrderedValue<V>) {
            return "must not be empty";
        } else {
            const std::string value = ShowLimitValue(v) + " is not ";
            switch (rule.kind) {
                case Kind::Above:
                    return value + "above " + ShowLimitValue(rule.low);
                case Kind::AtLeast:
                    return value + "at least " + ShowLimitValue(rule.low);
                case Kind::AtMost:
                    return value + "at most " + ShowLimitValue(rule.low);
                case Kind::Below:
                    return value + "below " + ShowLimitValue(rule.low);
                case Kind::InRange:
                    return value + "in " + ShowLimitValue(rule.low) + ".." +
                           ShowLimitValue(rule.high);
                case Kind::NotEmpty:
                    break;
            }
            return value + "allowed";
        }
    }

    FieldLimits& Add(Kind kind, const V& low = V{}, const V& high = V{}) {
        rules_.push_back({kind, low, high});
        return *this;
    }

    std::vector<Rule> rules_;
};

}  // namespace platform
