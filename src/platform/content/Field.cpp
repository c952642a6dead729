/*
 * Looks up fields and callables by name, and checks a JSON argument against the kind a callable
 * takes. A table is filled through the two Add overloads, which assert that the name is new within
 * its own list, and queried with Find and FindCallable, which return null for an unknown name. A
 * field and a callable may share a name, since the lists are checked separately.
 */
#include "platform/content/Field.h"

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"

#include <cmath>

namespace platform {

std::string_view ArgumentKindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "no argument";
        case ArgumentKind::Int:
            return "an int";
        case ArgumentKind::Float:
            return "a float";
        case ArgumentKind::Bool:
            return "a bool";
        case ArgumentKind::String:
            return "a string";
        case ArgumentKind::Object:
            return "an object path";
    }
    return "no argument";
}

void Callable::CheckArgument(const Json& arg) const {
    // Stays false for a kind the switch does not list, so such an argument is refused.
    bool fits = false;
    switch (argument) {
        case ArgumentKind::None:
            fits = arg.is_null();
            break;
        case ArgumentKind::Int:
            fits = arg.is_number_integer() && arg.get<int64_t>() >= INT32_MIN &&
                   arg.get<int64_t>() <= INT32_MAX;
            break;
        case ArgumentKind::Float:
            // A whole number such as 3 fits a float, but 3.0 does not fit an int, because the
            // parser stores it as floating point.
            fits = arg.is_number() && std::isfinite(arg.get<double>());
            break;
        case ArgumentKind::Bool:
            fits = arg.is_boolean();
            break;
        case ArgumentKind::String:
            fits = arg.is_string();
            break;
        case ArgumentKind::Object:
            // The type test comes first because get_ref throws on anything but a string. An empty
            // path is refused, though an empty value passes for String.
            fits = arg.is_string() && !arg.get_ref<const std::string&>().empty();
            break;
    }
    if (!fits) {
        throw FieldValueError(name + " takes " + std::string(ArgumentKindName(argument)) +
                              ", got " + ShowJson(arg));
    }
}

Transform& TransformOf(GameObject& obj) {
    return obj.transform();
}

const Field* FieldTable::Find(std::string_view name) const {
    // The result points to the object the unique_ptr owns, so it stays valid when more fields are
    // added.
    for (const auto& f : fields_)
        if (f->name() == name) return f.get();
    return nullptr;
}

const Callable* FieldTable::FindCallable(std::string_view name) const {
    for (const auto& c : callables_)
        if (c.name == name) return &c;
    return nullptr;
}

void FieldTable::Add(std::unique_ptr<Field> field) {
    // The check has to run before the move, which leaves field null.
    PLATFORM_ASSERT(!Find(field->name()), "a field table lists a field twice");
    fields_.push_back(std::move(field));
}

void FieldTable::Add(Callable callable) {
    PLATFORM_ASSERT(!FindCallable(callable.name), "a field table lists a callable twice");
    callables_.push_back(std::move(callable));
}

}  // namespace platform
