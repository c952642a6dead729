#pragma once
// The registry of component and data asset types by name, each with its field table.
//
// A type registers with one macro in its .cpp, followed by its table:
//
//   SKIPPERHOP_COMPONENT(GameManager, "GameManager") {
//       t.Field("TapToPlay", &GameManager::TapToPlay);
//       t.Field("levelFailCounter", &GameManager::levelFailCounter);
//       t.Callable("NextLevel", &GameManager::NextLevel);
//   }
//
// A class derived from another registered class names that base after its own name, and may
// take over the base's fields:
//
//   SKIPPERHOP_COMPONENT(BoxCollider, "BoxCollider", Collider) {
//       t.Inherit<Collider>();
//       t.Property("size", &BoxCollider::size, &BoxCollider::SetSize).AtLeast(Vec3::Zero());
//   }
//
// and with one line in the program's list of types, inside a function of the same namespace:
//
//   SKIPPERHOP_REGISTER(registry, GameManager);
//
// The list exists because a linker drops object files of a static library that nothing
// references, and with them any self-registering static; calling each registration function
// by name keeps every type in. Registering a type twice does nothing the second time.

#include "platform/content/DataAsset.h"
#include "platform/content/Field.h"
#include "platform/core/Assert.h"
#include "platform/core/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

template <class C>
class FieldTableBuilder;
class TypeRegistry;

// What a registered class has in common, whether component or data asset.
template <class Base>
class RegisteredType {
  public:
    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    // False for abstract bases, whose table only serves derived classes, and for Transform.
    bool canCreate() const { return create_ != nullptr; }
    std::unique_ptr<Base> Create() const { return create_(); }
    // Described on first use, so a derived class may be registered before its base.
    const FieldTable& table() const;
    // The pointer the table's fields expect for an object of this type.
    void* Owner(Base& object) const { return toOwner_(&object); }
    const void* Owner(const Base& object) const { return toOwner_(const_cast<Base*>(&object)); }

    // The registered base class named at registration, if any.
    const std::optional<std::type_index>& base() const { return base_; }
    // Whether this type is T or derives from it, through the bases named at registration.
    template <class T>
    bool IsA() const {
        if constexpr (std::is_same_v<T, Base>) {
            return true;
        } else {
            return IsA(typeid(T));
        }
    }
    bool IsA(std::type_index type) const;

  protected:
    friend class TypeRegistry;
    RegisteredType() : type_(typeid(void)) {}

    std::string name_;
    std::type_index type_;
    std::optional<std::type_index> base_;
    const TypeRegistry* registry_ = nullptr;
    std::unique_ptr<Base> (*create_)() = nullptr;
    void* (*toOwner_)(Base*) = nullptr;
    std::function<void(FieldTable&)> describe_;
    mutable std::unique_ptr<FieldTable> table_;
    mutable bool describing_ = false;
};

class ComponentType final : public RegisteredType<Component> {
  public:
    uint32_t hooks() const { return hooks_; }
    bool isTransform() const { return isTransform_; }

  private:
    friend class TypeRegistry;
    uint32_t hooks_ = 0;
    bool isTransform_ = false;
};

class DataAssetType final : public RegisteredType<DataAsset> {};

class TypeRegistry {
  public:
    static TypeRegistry& Global();

    // B is the registered base class T derives from (void when it has none).
    template <class T, class B = void>
    void AddComponent(std::string name, void (*describe)(FieldTableBuilder<T>&));
    template <class T, class B = void>
    void AddDataAsset(std::string name, void (*describe)(FieldTableBuilder<T>&));
    // Transform is registered by RegisterBuiltinComponents: its position, rotation and scale
    // are object data in content, so its table is empty and it is never added by name.
    void AddTransform();

    const ComponentType* FindComponent(std::string_view name) const;
    const ComponentType* FindComponent(std::type_index type) const;
    const ComponentType* TypeOf(const Component& c) const { return FindComponent(typeid(c)); }
    const DataAssetType* FindDataAsset(std::string_view name) const;
    const DataAssetType* FindDataAsset(std::type_index type) const;
    // The table of a registered component or data asset class (for Inherit).
    const FieldTable* FindTable(std::type_index type) const;
    // Whether the registered class type is base or derives from it.
    bool Derives(std::type_index type, std::type_index base) const;
    std::string NameOf(std::type_index type) const;
    // The component types content can add, sorted (abstract bases and Transform left out).
    std::vector<std::string> ComponentNames() const;
    // The data asset types content can name, sorted.
    std::vector<std::string> DataAssetNames() const;

  private:
    template <class Entry, class Base, class T, class B>
    void Fill(Entry& entry, std::string name, void (*describe)(FieldTableBuilder<T>&)) const;

    std::vector<std::unique_ptr<ComponentType>> components_;
    std::vector<std::unique_ptr<DataAssetType>> dataAssets_;
    std::unordered_map<std::string, ComponentType*> componentsByName_;
    std::unordered_map<std::type_index, ComponentType*> componentsByType_;
    std::unordered_map<std::string, DataAssetType*> dataAssetsByName_;
    std::unordered_map<std::type_index, DataAssetType*> dataAssetsByType_;
};

// Registers the engine's own components (Transform, and those of physics, UI, rendering and
// audio as they arrive). The program calls it before registering the game's types.
void RegisterBuiltinComponents(TypeRegistry& registry = TypeRegistry::Global());

// ---- describing a class ----

namespace detail {
template <class V>
struct EnumOf {
    using type = void;
};
template <class V>
requires std::is_enum_v<V>
struct EnumOf<V> {
    using type = V;
};
template <class E>
struct EnumOf<std::vector<E>> {
    using type = typename EnumOf<E>::type;
};
}  // namespace detail

template <class C>
class FieldTableBuilder {
  public:
    FieldTableBuilder(FieldTable& table, const TypeRegistry& registry)
        : table_(table), registry_(registry) {}

    // A designer field, its kind deduced from the member's type. Enumerations take their
    // value names from a DescribeEnum(E) found next to the enum, or from the overload below.
    // Each returns the field, for its limits: .Above(0), .InRange(0, 1), .NotEmpty() ...
    template <class V, class B>
    ValueField<V>& Field(std::string name, V B::*member) requires std::is_base_of_v<B, C> {
        using E = typename detail::EnumOf<V>::type;
        if constexpr (std::is_void_v<E>) {
            return Add(std::move(name), member, Codec<V>{});
        } else {
            static_assert(
                requires { DescribeEnum(E{}); },
                "an enum field needs its value names: t.Field(name, &C::member, "
                "{\"A\", \"B\"}) or a DescribeEnum(E) next to the enum");
            return Add(std::move(name), member, Codec<V>(EnumNames(DescribeEnum(E{}))));
        }
    }
    template <class V, class B>
    ValueField<V>& Field(std::string name, V B::*member, EnumNames names) requires(
        std::is_base_of_v<B, C> && !std::is_void_v<typename detail::EnumOf<V>::type>) {
        return Add(std::move(name), member, Codec<V>(std::move(names)));
    }

    // A designer field read and written through the class's getter and setter.
    template <class V, class B>
    ValueField<V>& Property(std::string name, V (B::*get)() const,
                            void (B::*set)(V)) requires(std::is_base_of_v<B, C> &&
                                                        !std::is_enum_v<V>) {
        return AddProperty(std::move(name), get, set, Codec<V>{});
    }
    template <class V, class B>
    ValueField<V>& Property(std::string name, V (B::*get)() const, void (B::*set)(V),
                            EnumNames names) requires(std::is_base_of_v<B, C>&& std::is_enum_v<V>) {
        return AddProperty(std::move(name), get, set, Codec<V>(std::move(names)));
    }

    // A method for UI controls, animation events and timelines: void(), or void(int | float |
    // bool | std::string) with the argument from the binding, or void(Transform& |
    // GameObject&) with the object the binding names by path.
    template <class B>
    requires std::is_base_of_v<B, C>
    void Callable(std::string name, void (B::*method)()) {
        table_.Add(::platform::Callable{std::move(name), ArgumentKind::None,
                                        [method](void* owner, const Json&, GameObject*) {
                                            (static_cast<C*>(owner)->*method)();
                                        }});
    }
    template <class B, class A>
    requires std::is_base_of_v<B, C>
    void Callable(std::string name, void (B::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<Arg, Transform> || std::is_same_v<Arg, GameObject>) {
            static_assert(std::is_lvalue_reference_v<A>,
                          "a callable takes an object as Transform& or GameObject&");
            table_.Add(::platform::Callable{std::move(name), ArgumentKind::Object,
                                            [method](void* owner, const Json&, GameObject* object) {
                                                if constexpr (std::is_same_v<Arg, Transform>) {
                                                    (static_cast<C*>(owner)->*method)(
                                                        TransformOf(*object));
                                                } else {
                                                    (static_cast<C*>(owner)->*method)(*object);
                                                }
                                            }});
        } else {
            static_assert(std::is_same_v<Arg, int> || std::is_same_v<Arg, float> ||
                              std::is_same_v<Arg, bool> || std::is_same_v<Arg, std::string>,
                          "a callable's argument is an int, float, bool, std::string, "
                          "Transform& or GameObject&");
            ArgumentKind kind = ArgumentKind::String;
            if constexpr (std::is_same_v<Arg, int>) kind = ArgumentKind::Int;
            if constexpr (std::is_same_v<Arg, float>) kind = ArgumentKind::Float;
            if constexpr (std::is_same_v<Arg, bool>) kind = ArgumentKind::Bool;
            table_.Add(::platform::Callable{std::move(name), kind,
                                            [method](void* owner, const Json& arg, GameObject*) {
                                                (static_cast<C*>(owner)->*method)(arg.get<Arg>());
                                            }});
        }
    }

    // A rule over the component's values as a whole, checked when content is checked (with
    // references still unresolved, so it looks at values and list lengths): check(const C&)
    // returns what is wrong with field, or "".
    template <class F>
    void Rule(std::string field, F check) {
        Rule(std::move(field), "", std::move(check));
    }
    // The same, with the limit the rule keeps as a designer reads it ("at least as many as
    // m_objects"), listed with the field's limits.
    template <class F>
    void Rule(std::string field, std::string limit, F check) {
        table_.Add(FieldRule{std::move(field),
                             [check](const void* owner) -> std::string {
                                 return check(*static_cast<const C*>(owner));
                             },
                             std::move(limit)});
    }

    // Takes over the fields and callables of a registered base class, in its order, limits
    // included. B is the base named at C's registration, or one of its own bases.
    template <class B>
    requires(std::is_base_of_v<B, C> && !std::is_same_v<B, C>) void Inherit() {
        const FieldTable* base = registry_.FindTable(typeid(B));
        PLATFORM_ASSERT(base,
                        "Inherit<B>: register B (SKIPPERHOP_COMPONENT or "
                        "SKIPPERHOP_DATA_ASSET) in the same registry");
        PLATFORM_ASSERT(registry_.Derives(typeid(C), typeid(B)),
                        "Inherit<B>: name B as the base class when registering the class");
        if (!base) return;
        for (const auto& field : base->fields()) {
            table_.Add(std::make_unique<InheritedField<C, B>>(*field));
        }
        for (const ::platform::Callable& c : base->callables()) {
            table_.Add(::platform::Callable{
                c.name, c.argument,
                [invoke = c.invoke](void* owner, const Json& arg, GameObject* object) {
                    invoke(static_cast<B*>(static_cast<C*>(owner)), arg, object);
                }});
        }
    }

  private:
    template <class V, class B>
    ValueField<V>& AddProperty(std::string name, V (B::*get)() const, void (B::*set)(V),
                               Codec<V> codec) {
        return Keep(std::make_unique<PropertyField<C, V>>(
            std::move(name), static_cast<V (C::*)() const>(get), static_cast<void (C::*)(V)>(set),
            std::move(codec)));
    }
    template <class V, class B>
    ValueField<V>& Add(std::string name, V B::*member, Codec<V> codec) {
        return Keep(std::make_unique<MemberField<C, V>>(
            std::move(name), static_cast<V C::*>(member), std::move(codec)));
    }
    template <class F>
    F& Keep(std::unique_ptr<F> field) {
        F& kept = *field;
        table_.Add(std::move(field));
        return kept;
    }
    FieldTable& table_;
    const TypeRegistry& registry_;
};

// ---- registry templates ----

template <class Base>
const FieldTable& RegisteredType<Base>::table() const {
    if (!table_) {
        PLATFORM_ASSERT(!describing_, "a field table is read while it is being made");
        describing_ = true;
        auto table = std::make_unique<FieldTable>();
        if (describe_) describe_(*table);
        table_ = std::move(table);
        describing_ = false;
    }
    return *table_;
}

template <class Base>
bool RegisteredType<Base>::IsA(std::type_index type) const {
    return registry_ ? registry_->Derives(type_, type) : type_ == type;
}

template <class Entry, class Base, class T, class B>
// The check below misses the move of name in a template.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void TypeRegistry::Fill(Entry& entry, std::string name,
                        void (*describe)(FieldTableBuilder<T>&)) const {
    static_assert(std::is_void_v<B> || (std::is_base_of_v<B, T> && !std::is_same_v<B, T> &&
                                        std::is_base_of_v<Base, B> && !std::is_same_v<B, Base>),
                  "the base named at registration is a registered class T derives from");
    entry.name_ = std::move(name);
    entry.type_ = typeid(T);
    if constexpr (!std::is_void_v<B>) entry.base_ = typeid(B);
    entry.registry_ = this;
    // Abstract bases, and bases whose constructor only derived classes may call, are never
    // created from content.
    if constexpr (std::is_default_constructible_v<T>) {
        entry.create_ = []() -> std::unique_ptr<Base> { return std::make_unique<T>(); };
    }
    entry.toOwner_ = [](Base* object) -> void* { return static_cast<T*>(object); };
    entry.describe_ = [describe, this](FieldTable& table) {
        FieldTableBuilder<T> builder(table, *this);
        describe(builder);
    };
}

template <class T, class B>
void TypeRegistry::AddComponent(std::string name, void (*describe)(FieldTableBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>);
    if (auto it = componentsByName_.find(name); it != componentsByName_.end()) {
        PLATFORM_ASSERT(it->second->type() == typeid(T), "two component types share one name");
        return;
    }
    auto entry = std::make_unique<ComponentType>();
    Fill<ComponentType, Component, T, B>(*entry, std::move(name), describe);
    entry->hooks_ = Component::HooksOf<T>();
    componentsByName_[entry->name()] = entry.get();
    componentsByType_.emplace(typeid(T), entry.get());
    components_.push_back(std::move(entry));
}

template <class T, class B>
void TypeRegistry::AddDataAsset(std::string name, void (*describe)(FieldTableBuilder<T>&)) {
    static_assert(std::is_base_of_v<DataAsset, T>);
    if (auto it = dataAssetsByName_.find(name); it != dataAssetsByName_.end()) {
        PLATFORM_ASSERT(it->second->type() == typeid(T), "two data asset types share one name");
        return;
    }
    auto entry = std::make_unique<DataAssetType>();
    Fill<DataAssetType, DataAsset, T, B>(*entry, std::move(name), describe);
    dataAssetsByName_[entry->name()] = entry.get();
    dataAssetsByType_.emplace(typeid(T), entry.get());
    dataAssets_.push_back(std::move(entry));
}

template <class T>
ComponentFilter FilterFor() {
    static const ComponentFilter filter{
        std::is_same_v<T, Component> ? std::string("component") : RegisteredNameOf(typeid(T)),
        [](const ComponentType& type) { return type.template IsA<T>(); },
        [](const Component& c) {
            if constexpr (std::is_same_v<T, Component>) {
                return true;
            } else {
                return dynamic_cast<const T*>(&c) != nullptr;
            }
        }};
    return filter;
}

}  // namespace platform

// Defines the registration function of a component type and opens the body of its table
// (the builder is `t`). Type is the class name as written in the current namespace; an
// optional third argument names its registered base class.
#define SKIPPERHOP_COMPONENT(Type, Name, ...)                                                     \
    static void SkipperhopDescribe_##Type(::platform::FieldTableBuilder<Type>& t);                \
    void SkipperhopRegister_##Type(::platform::TypeRegistry& registry);                           \
    void SkipperhopRegister_##Type(::platform::TypeRegistry& registry) {                          \
        registry.AddComponent<Type __VA_OPT__(, ) __VA_ARGS__>(Name, &SkipperhopDescribe_##Type); \
    }                                                                                             \
    static void SkipperhopDescribe_##Type([[maybe_unused]] ::platform::FieldTableBuilder<Type>& t)

// The same for a data asset type.
#define SKIPPERHOP_DATA_ASSET(Type, Name, ...)                                                    \
    static void SkipperhopDescribe_##Type(::platform::FieldTableBuilder<Type>& t);                \
    void SkipperhopRegister_##Type(::platform::TypeRegistry& registry);                           \
    void SkipperhopRegister_##Type(::platform::TypeRegistry& registry) {                          \
        registry.AddDataAsset<Type __VA_OPT__(, ) __VA_ARGS__>(Name, &SkipperhopDescribe_##Type); \
    }                                                                                             \
    static void SkipperhopDescribe_##Type([[maybe_unused]] ::platform::FieldTableBuilder<Type>& t)

// Calls the registration function SKIPPERHOP_COMPONENT or SKIPPERHOP_DATA_ASSET defined for
// Type in the current namespace.
#define SKIPPERHOP_REGISTER(registry, Type)                        \
    do {                                                           \
        void SkipperhopRegister_##Type(::platform::TypeRegistry&); \
        SkipperhopRegister_##Type(registry);                       \
    } while (false)
