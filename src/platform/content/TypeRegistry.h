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
// and with one line in the program's list of types, inside a function of the same namespace:
//
//   SKIPPERHOP_REGISTER(registry, GameManager);
//
// The list exists because a linker drops object files of a static library that nothing
// references, and with them any self-registering static; calling each registration function
// by name keeps every type in. Registering a type twice does nothing the second time.

#include "platform/content/DataAsset.h"
#include "platform/content/Field.h"
#include "platform/core/Component.h"

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

template <class C>
class FieldTableBuilder;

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

    // Whether this type derives from T. Decided without an instance: a thrown pointer is
    // caught by a handler for any of its public bases.
    template <class T>
    bool IsA() const {
        try {
            throwSelf_();
        } catch (T*) {
            return true;
        } catch (...) {
        }
        return false;
    }

  protected:
    friend class TypeRegistry;
    RegisteredType() : type_(typeid(void)) {}

    std::string name_;
    std::type_index type_;
    std::unique_ptr<Base> (*create_)() = nullptr;
    void* (*toOwner_)(Base*) = nullptr;
    void (*throwSelf_)() = nullptr;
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

    template <class T>
    void AddComponent(std::string name, void (*describe)(FieldTableBuilder<T>&));
    template <class T>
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
    std::string NameOf(std::type_index type) const;
    std::vector<std::string> ComponentNames() const;

  private:
    template <class Entry, class Base, class T>
    static void Fill(Entry& entry, std::string name, void (*describe)(FieldTableBuilder<T>&));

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
    explicit FieldTableBuilder(FieldTable& table) : table_(table) {}

    // A designer field, its kind deduced from the member's type. Enumerations take their
    // value names from a DescribeEnum(E) found next to the enum, or from the overload below.
    template <class V, class B>
    requires std::is_base_of_v<B, C>
    void Field(std::string name, V B::*member) {
        using E = typename detail::EnumOf<V>::type;
        if constexpr (std::is_void_v<E>) {
            Add(std::move(name), member, Codec<V>{});
        } else {
            static_assert(
                requires { DescribeEnum(E{}); },
                "an enum field needs its value names: t.Field(name, &C::member, "
                "{\"A\", \"B\"}) or a DescribeEnum(E) next to the enum");
            Add(std::move(name), member, Codec<V>(EnumNames(DescribeEnum(E{}))));
        }
    }
    template <class V, class B>
    requires(std::is_base_of_v<B, C> &&
             !std::is_void_v<typename detail::EnumOf<V>::type>) void Field(std::string name,
                                                                           V B::*member,
                                                                           EnumNames names) {
        Add(std::move(name), member, Codec<V>(std::move(names)));
    }

    // A designer field read and written through the class's getter and setter.
    template <class V, class B>
    requires(std::is_base_of_v<B, C> && !std::is_enum_v<V>) void Property(std::string name,
                                                                          V (B::*get)() const,
                                                                          void (B::*set)(V)) {
        AddProperty(std::move(name), get, set, Codec<V>{});
    }
    template <class V, class B>
    requires(std::is_base_of_v<B, C>&& std::is_enum_v<V>) void Property(std::string name,
                                                                        V (B::*get)() const,
                                                                        void (B::*set)(V),
                                                                        EnumNames names) {
        AddProperty(std::move(name), get, set, Codec<V>(std::move(names)));
    }

    // A method for UI controls and animation events: void(), or void(int | float | bool |
    // std::string) with the argument from the binding.
    template <class B>
    requires std::is_base_of_v<B, C>
    void Callable(std::string name, void (B::*method)()) {
        table_.Add(::platform::Callable{
            std::move(name), ArgumentKind::None,
            [method](void* owner, const Json&) { (static_cast<C*>(owner)->*method)(); }});
    }
    template <class B, class A>
    requires std::is_base_of_v<B, C>
    void Callable(std::string name, void (B::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        static_assert(std::is_same_v<Arg, int> || std::is_same_v<Arg, float> ||
                          std::is_same_v<Arg, bool> || std::is_same_v<Arg, std::string>,
                      "a callable's argument is an int, float, bool or std::string");
        ArgumentKind kind = ArgumentKind::String;
        if constexpr (std::is_same_v<Arg, int>) kind = ArgumentKind::Int;
        if constexpr (std::is_same_v<Arg, float>) kind = ArgumentKind::Float;
        if constexpr (std::is_same_v<Arg, bool>) kind = ArgumentKind::Bool;
        table_.Add(
            ::platform::Callable{std::move(name), kind, [method](void* owner, const Json& arg) {
                                     (static_cast<C*>(owner)->*method)(arg.get<Arg>());
                                 }});
    }

    // A rule over the component's values as a whole, checked when content is checked (with
    // references still unresolved, so it looks at values and list lengths): check(const C&)
    // returns what is wrong with field, or "".
    template <class F>
    void Rule(std::string field, F check) {
        table_.Add(FieldRule{std::move(field), [check](const void* owner) -> std::string {
                                 return check(*static_cast<const C*>(owner));
                             }});
    }

    // Takes over the fields and callables of a registered base class, in its order.
    template <class B>
    requires(std::is_base_of_v<B, C> && !std::is_same_v<B, C>) void Inherit() {
        const FieldTable* base = TypeRegistry::Global().FindTable(typeid(B));
        assert(base && "Inherit<B>: register B (SKIPPERHOP_COMPONENT or SKIPPERHOP_FIELDS)");
        if (!base) return;
        for (const auto& field : base->fields()) {
            table_.Add(std::make_unique<InheritedField<C, B>>(*field));
        }
        for (const ::platform::Callable& c : base->callables()) {
            table_.Add(::platform::Callable{
                c.name, c.argument, [invoke = c.invoke](void* owner, const Json& arg) {
                    invoke(static_cast<B*>(static_cast<C*>(owner)), arg);
                }});
        }
    }

  private:
    template <class V, class B>
    void AddProperty(std::string name, V (B::*get)() const, void (B::*set)(V), Codec<V> codec) {
        table_.Add(std::make_unique<PropertyField<C, V>>(
            std::move(name), static_cast<V (C::*)() const>(get), static_cast<void (C::*)(V)>(set),
            std::move(codec)));
    }
    template <class V, class B>
    void Add(std::string name, V B::*member, Codec<V> codec) {
        table_.Add(std::make_unique<MemberField<C, V>>(std::move(name), static_cast<V C::*>(member),
                                                       std::move(codec)));
    }
    FieldTable& table_;
};

// ---- registry templates ----

template <class Base>
const FieldTable& RegisteredType<Base>::table() const {
    if (!table_) {
        assert(!describing_ && "a field table inherits from itself");
        describing_ = true;
        auto table = std::make_unique<FieldTable>();
        if (describe_) describe_(*table);
        table_ = std::move(table);
        describing_ = false;
    }
    return *table_;
}

template <class Entry, class Base, class T>
void TypeRegistry::Fill(Entry& entry, std::string name, void (*describe)(FieldTableBuilder<T>&)) {
    entry.name_ = std::move(name);
    entry.type_ = typeid(T);
    if constexpr (!std::is_abstract_v<T>) {
        entry.create_ = []() -> std::unique_ptr<Base> { return std::make_unique<T>(); };
    }
    entry.toOwner_ = [](Base* object) -> void* { return static_cast<T*>(object); };
    entry.throwSelf_ = [] { throw static_cast<T*>(nullptr); };
    entry.describe_ = [describe](FieldTable& table) {
        FieldTableBuilder<T> builder(table);
        describe(builder);
    };
}

template <class T>
void TypeRegistry::AddComponent(std::string name, void (*describe)(FieldTableBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>);
    if (auto it = componentsByName_.find(name); it != componentsByName_.end()) {
        assert(it->second->type() == typeid(T) && "two component types share one name");
        return;
    }
    auto entry = std::make_unique<ComponentType>();
    Fill<ComponentType, Component, T>(*entry, std::move(name), describe);
    entry->hooks_ = Component::HooksOf<T>();
    componentsByName_[entry->name()] = entry.get();
    componentsByType_.emplace(typeid(T), entry.get());
    components_.push_back(std::move(entry));
}

template <class T>
void TypeRegistry::AddDataAsset(std::string name, void (*describe)(FieldTableBuilder<T>&)) {
    static_assert(std::is_base_of_v<DataAsset, T>);
    if (auto it = dataAssetsByName_.find(name); it != dataAssetsByName_.end()) {
        assert(it->second->type() == typeid(T) && "two data asset types share one name");
        return;
    }
    auto entry = std::make_unique<DataAssetType>();
    Fill<DataAssetType, DataAsset, T>(*entry, std::move(name), describe);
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
// (the builder is `t`). Type is the class name as written in the current namespace.
#define SKIPPERHOP_COMPONENT(Type, Name)                                           \
    static void SkipperhopDescribe_##Type(::platform::FieldTableBuilder<Type>& t); \
    void SkipperhopRegister_##Type(::platform::TypeRegistry& registry);            \
    void SkipperhopRegister_##Type(::platform::TypeRegistry& registry) {           \
        registry.AddComponent<Type>(Name, &SkipperhopDescribe_##Type);             \
    }                                                                              \
    static void SkipperhopDescribe_##Type([[maybe_unused]] ::platform::FieldTableBuilder<Type>& t)

// The same for a data asset type.
#define SKIPPERHOP_DATA_ASSET(Type, Name)                                          \
    static void SkipperhopDescribe_##Type(::platform::FieldTableBuilder<Type>& t); \
    void SkipperhopRegister_##Type(::platform::TypeRegistry& registry);            \
    void SkipperhopRegister_##Type(::platform::TypeRegistry& registry) {           \
        registry.AddDataAsset<Type>(Name, &SkipperhopDescribe_##Type);             \
    }                                                                              \
    static void SkipperhopDescribe_##Type([[maybe_unused]] ::platform::FieldTableBuilder<Type>& t)

// Calls the registration function SKIPPERHOP_COMPONENT or SKIPPERHOP_DATA_ASSET defined for
// Type in the current namespace.
#define SKIPPERHOP_REGISTER(registry, Type)                        \
    do {                                                           \
        void SkipperhopRegister_##Type(::platform::TypeRegistry&); \
        SkipperhopRegister_##Type(registry);                       \
    } while (false)
