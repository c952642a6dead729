#pragma once
// A component's (or data asset's) description of itself for content: its designer fields by
// their exact names and the methods a UI control or an animation event may call. The loader,
// the cloner, the dump and field edits all work through it.

#include "platform/content/FieldCodec.h"
#include "platform/content/FieldLimits.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One designer field. owner is the object the table belongs to, as a pointer to the exact
// class that described the field.
class Field {
  public:
    explicit Field(std::string name) : name_(std::move(name)) {}
    virtual ~Field() = default;
    const std::string& name() const { return name_; }

    // "int32", "list of Ref<Transform>", "one of Plus, Minus"
    virtual std::string Label() const = 0;
    // The limits a value must keep, as a designer reads them ("above 0"); none by default.
    virtual std::vector<std::string> Limits() const { return {}; }
    // What the field is for, in one line, as its table entry gives it (may be empty).
    virtual const std::string& description() const { return description_; }
    // The JSON Schema of the values the field takes, limits included (for editors).
    virtual Json Schema() const = 0;
    // Both throw FieldValueError when the value does not fit.
    virtual void Read(void* owner, const Json& value, ReadContext& ctx) const = 0;
    virtual void Check(const Json& value, ReadContext& ctx) const = 0;
    virtual Json Write(const void* owner) const = 0;
    virtual void Copy(void* dst, const void* src, const CloneMap& map) const = 0;

    // For a reference that content must set, and that must lead to another object than the
    // component's own (a joint's connected body, say); checked when content is checked.
    Field& RequiredOther() {
        requiredOther_ = true;
        return *this;
    }
    bool requiredOther() const { return requiredOther_; }

  protected:
    std::string description_;

  private:
    std::string name_;
    bool requiredOther_ = false;
};

// A field of value type V: its codec and its limits. Field() and Property() of a table
// return it, so the description and the limits follow the field's entry:
//   t.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass).Doc("the body's mass").Above(0);
template <class V>
class ValueField : public Field, public FieldLimits<V> {
  public:
    std::string Label() const override { return codec_.Label(); }
    std::vector<std::string> Limits() const override { return this->LimitTexts(); }
    // A kind whose codec gives no schema yet takes any value there (the loader still checks it).
    Json Schema() const override {
        Json schema = Json::object();
        if constexpr (requires { codec_.Schema(); }) schema = codec_.Schema();
        this->AddLimitsTo(schema);
        return schema;
    }
    // The field's one-line description, for describe-types and the editor's schema.
    // The check below misses the move in a class template.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    ValueField& Doc(std::string text) {
        description_ = std::move(text);
        return *this;
    }
    void Check(const Json& value, ReadContext& ctx) const override {
        V scratch{};
        ReadValue(scratch, value, ctx);
    }

  protected:
    ValueField(std::string name, Codec<V> codec)
        : Field(std::move(name)), codec_(std::move(codec)) {}

    // Reads value into out; throws FieldValueError when it does not fit its kind or its limits.
    void ReadValue(V& out, const Json& value, ReadContext& ctx) const {
        codec_.Read(out, value, ctx);
        this->CheckValue(out);
    }

    Codec<V> codec_;
};

template <class C, class V>
class MemberField final : public ValueField<V> {
  public:
    MemberField(std::string name, V C::*member, Codec<V> codec)
        : ValueField<V>(std::move(name), std::move(codec)), member_(member) {}

    void Read(void* owner, const Json& value, ReadContext& ctx) const override {
        V v{};
        this->ReadValue(v, value, ctx);
        static_cast<C*>(owner)->*member_ = std::move(v);
    }
    Json Write(const void* owner) const override {
        return this->codec_.Write(static_cast<const C*>(owner)->*member_);
    }
    void Copy(void* dst, const void* src, const CloneMap& map) const override {
        this->codec_.Copy(static_cast<C*>(dst)->*member_, static_cast<const C*>(src)->*member_,
                          map);
    }

  private:
    V C::*member_;
};

// A designer field behind a getter and a setter, for engine components whose setters do work
// (a collider's size rebuilds its shape).
template <class C, class V>
class PropertyField final : public ValueField<V> {
  public:
    using Getter = V (C::*)() const;
    using Setter = void (C::*)(V);
    PropertyField(std::string name, Getter get, Setter set, Codec<V> codec)
        : ValueField<V>(std::move(name), std::move(codec)), get_(get), set_(set) {}

    void Read(void* owner, const Json& value, ReadContext& ctx) const override {
        V v{};
        this->ReadValue(v, value, ctx);
        (static_cast<C*>(owner)->*set_)(std::move(v));
    }
    Json Write(const void* owner) const override {
        return this->codec_.Write((static_cast<const C*>(owner)->*get_)());
    }
    void Copy(void* dst, const void* src, const CloneMap& map) const override {
        V v{};
        this->codec_.Copy(v, (static_cast<const C*>(src)->*get_)(), map);
        (static_cast<C*>(dst)->*set_)(std::move(v));
    }

  private:
    Getter get_;
    Setter set_;
};

// A field a class takes over from its registered base class.
template <class C, class B>
class InheritedField final : public Field {
  public:
    explicit InheritedField(const Field& base) : Field(base.name()), base_(base) {}

    std::string Label() const override { return base_.Label(); }
    std::vector<std::string> Limits() const override { return base_.Limits(); }
    const std::string& description() const override { return base_.description(); }
    Json Schema() const override { return base_.Schema(); }
    void Read(void* owner, const Json& value, ReadContext& ctx) const override {
        base_.Read(Up(owner), value, ctx);
    }
    void Check(const Json& value, ReadContext& ctx) const override { base_.Check(value, ctx); }
    Json Write(const void* owner) const override { return base_.Write(Up(owner)); }
    void Copy(void* dst, const void* src, const CloneMap& map) const override {
        base_.Copy(Up(dst), Up(src), map);
    }

  private:
    static B* Up(void* p) { return static_cast<B*>(static_cast<C*>(p)); }
    static const B* Up(const void* p) { return static_cast<const B*>(static_cast<const C*>(p)); }
    const Field& base_;
};

class GameObject;
class Transform;

enum class ArgumentKind { None, Int, Float, Bool, String, Object };
std::string_view ArgumentKindName(ArgumentKind kind);

// A method callable from a UI control, an animation event or a timeline: no argument, or one
// int, float, bool or string that the binding supplies, or one object (a Transform or a
// GameObject), which the binding names by its path like any reference field.
struct Callable {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    // object is the resolved argument of an Object method (never null for one), else null.
    std::function<void(void* owner, const Json& argument, GameObject* object)> invoke;

    // Throws FieldValueError when the argument does not fit (null for a method without one,
    // an object path for an Object method).
    void CheckArgument(const Json& argument) const;
};
// The transform of obj, for callables that take one (keeps GameObject out of this header).
Transform& TransformOf(GameObject& obj);

// A rule over a component's values taken together (a list that may not be empty, two lists
// of one length, a speed that must be a number), checked with the rest of the content: check
// returns what is wrong with the value of field, or "".
struct FieldRule {
    std::string field;
    std::function<std::string(const void* owner)> check;
    std::string limit;  // the rule as describe-types shows it among the field's limits, or ""
};

class FieldTable {
  public:
    const Field* Find(std::string_view name) const;
    const Callable* FindCallable(std::string_view name) const;
    const std::vector<std::unique_ptr<Field>>& fields() const { return fields_; }
    const std::vector<Callable>& callables() const { return callables_; }
    const std::vector<FieldRule>& rules() const { return rules_; }

    void Add(std::unique_ptr<Field> field);
    void Add(Callable callable);
    void Add(FieldRule rule) { rules_.push_back(std::move(rule)); }

  private:
    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<Callable> callables_;
    std::vector<FieldRule> rules_;
};

}  // namespace platform
