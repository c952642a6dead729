/*
 * Converts a control's bound calls to and from JSON and carries them over when objects are cloned.
 * Read checks each entry's shape, resolves its target and, where the type is known, checks the
 * method and argument, so mistakes surface at load with the index of the call. Listeners added by
 * code are not part of the data: reading, writing and copying leave them out.
 */
#include "platform/ui/UiEventCodec.h"

#include "platform/core/GameObject.h"

namespace platform {

void Codec<UiEvent>::Read(UiEvent& out, const Json& j, ReadContext& ctx) const {
    if (!j.is_array()) throw FieldValueError("expected a list of bound calls, got " + ShowJson(j));
    // Filled separately and moved into place at the end, so an error in a later entry leaves the
    // event's existing calls untouched.
    std::vector<UiCall> calls;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& entry = j[i];
        const std::string where = "call " + std::to_string(i) + ": ";
        if (!entry.is_object())
            throw FieldValueError(where + "expected {target, method}, got " + ShowJson(entry));
        for (const auto& [key, value] : entry.items()) {
            // Rejecting unknown keys catches a misspelt \"argument\", which would otherwise read
            // as a call without one.
            if (key != "target" && key != "method" && key != "argument")
                throw FieldValueError(where + "unknown key \"" + key + "\"");
        }
        const auto target = entry.find("target");
        const auto method = entry.find("method");
        if (target == entry.end() || !target->is_string())
            throw FieldValueError(where +
                                  "target: expected a component path (\"Object/Path:Type\")");
        if (method == entry.end() || !method->is_string())
            throw FieldValueError(where + "method: expected a method name");
        const ResolvedComponent resolved =
            ctx.ResolveComponent(target->get<std::string>(), FilterFor<Component>());
        const std::string name = method->get<std::string>();
        const Json argument = entry.value("argument", Json(nullptr));
        GameObject* object = nullptr;
        // The method and argument can be checked only against a known type; otherwise the call is
        // kept unchecked.
        if (resolved.type) {
            const Callable* callable = resolved.type->table().FindCallable(name);
            if (!callable) {
                throw FieldValueError(where + resolved.type->name() + " has no callable method \"" +
                                      name + "\"");
            }
            try {
                callable->CheckArgument(argument);
            } catch (const FieldValueError& e) {
                // Thrown again to add which call and method the message belongs to.
                throw FieldValueError(where + name + ": " + e.what());
            }
            if (callable->argument == ArgumentKind::Object) {
                try {
                    // The object is looked up now for use by Invoke, while the path stays in
                    // argument so that Write can give it back.
                    object = ctx.ResolveObject(argument.get<std::string>());
                } catch (const FieldValueError& e) {
                    throw FieldValueError(where + name + ": argument: " + e.what());
                }
            }
        }
        calls.push_back(UiCall{resolved.live, name, argument, object});
    }
    out.calls = std::move(calls);
}

Json Codec<UiEvent>::Write(const UiEvent& e) const {
    Json list = Json::array();
    for (const UiCall& call : e.calls) {
        Json entry{{"target", call.target ? Json(ComponentPath(*call.target)) : Json(nullptr)},
                   {"method", call.method}};
        // Left out when null, which Read takes to mean the same.
        if (!call.argument.is_null()) entry["argument"] = call.argument;
        list.push_back(std::move(entry));
    }
    return list;
}

void Codec<UiEvent>::Copy(UiEvent& dst, const UiEvent& src, const CloneMap& map) const {
    dst.calls = src.calls;
    for (UiCall& call : dst.calls) {
        Component* target = call.target.get();
        // A target that was cloned too is swapped for its copy; one outside the clone stays
        // shared. A button copied together with its panel thus acts on the new panel, not the old
        // one.
        if (Object* copy = target ? map.Find(target) : nullptr)
            call.target = static_cast<Component*>(copy);
        GameObject* object = call.object.get();
        if (Object* copy = object ? map.Find(object) : nullptr)
            call.object = static_cast<GameObject*>(copy);
    }
}

}  // namespace platform
