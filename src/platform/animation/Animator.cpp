/*
 * Stores named parameters in a flat list that is searched by name. The typed setters go through
 * Set, which creates, checks, changes and traces a parameter; the getters go through Find. Values
 * of the four kinds share one double, and the kind given at the first set stays with the name from
 * then on. Nothing here clears a trigger by itself: it reads true until ResetTrigger.
 */
#include "platform/animation/Animator.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/Trace.h"

namespace platform {

namespace {

const char* KindName(Animator::ParameterKind kind) {
    switch (kind) {
        case Animator::ParameterKind::Float:
            return "float";
        case Animator::ParameterKind::Int:
            return "int";
        case Animator::ParameterKind::Bool:
            return "bool";
        case Animator::ParameterKind::Trigger:
            return "trigger";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "?";
}

}  // namespace

// Room for the few parameters a controller has, so the first set of each in play (a trigger
// fired on entry) allocates nothing; names this short stay in the string itself.
Animator::Animator() {
    constexpr size_t kTypicalParameters = 4;
    parameters_.reserve(kTypicalParameters);
}

const Animator::Parameter* Animator::Find(std::string_view name, ParameterKind kind) const {
    // Names are unique in the list, so a match of the wrong kind ends the search with null.
    for (const Parameter& p : parameters_)
        if (p.name == name) return p.kind == kind ? &p : nullptr;
    return nullptr;
}

void Animator::Set(std::string_view name, ParameterKind kind, double value) {
    Parameter* found = nullptr;
    for (Parameter& p : parameters_) {
        if (p.name == name) {
            found = &p;
            break;
        }
    }
    if (!found) {
        // Starts at 0, so a first set to 0 or false adds the parameter but stops at the equality
        // check below and writes no trace.
        found = &parameters_.emplace_back(Parameter{std::string(name), kind, 0});
    } else if (found->kind != kind) {
        Log::Misuse("Animator", "parameter '" + std::string(name) + "' is a " +
                                    KindName(found->kind) + ", not a " + KindName(kind) +
                                    "; ignored");
        return;
    }
    // Triggers pass even when unchanged, so firing one that is still set is traced again.
    if (found->value == value && kind != ParameterKind::Trigger) return;
    found->value = value;
    if (!traceParameters) return;
    Trace::Global().WriteLazy("animator", [&] {
        nlohmann::json v;
        // The shared double is turned back into its own kind, so an int is traced as a whole
        // number and a flag as true or false.
        switch (kind) {
            case ParameterKind::Float:
                v = value;
                break;
            case ParameterKind::Int:
                v = static_cast<int>(value);
                break;
            case ParameterKind::Bool:
            case ParameterKind::Trigger:
                v = value != 0;
                break;
        }
        return nlohmann::json{{"object", gameObject().Path()}, {"parameter", name}, {"value", v}};
    });
}

void Animator::SetFloat(std::string_view name, float value) {
    Set(name, ParameterKind::Float, value);
}
void Animator::SetInteger(std::string_view name, int value) {
    Set(name, ParameterKind::Int, value);
}
void Animator::SetBool(std::string_view name, bool value) {
    Set(name, ParameterKind::Bool, value ? 1.0 : 0.0);
}
void Animator::SetTrigger(std::string_view name) {
    Set(name, ParameterKind::Trigger, 1);
}
void Animator::ResetTrigger(std::string_view name) {
    // The check keeps a reset from creating the trigger, and from logging misuse when the name
    // belongs to another kind.
    if (Find(name, ParameterKind::Trigger)) Set(name, ParameterKind::Trigger, 0);
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name, ParameterKind::Float);
    // The value came from a float, so narrowing it back loses nothing.
    return p ? static_cast<float>(p->value) : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name, ParameterKind::Int);
    return p ? static_cast<int>(p->value) : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name, ParameterKind::Bool);
    return p && p->value != 0;
}
bool Animator::GetTrigger(std::string_view name) const {
    const Parameter* p = Find(name, ParameterKind::Trigger);
    return p && p->value != 0;
}

SKIPPERHOP_COMPONENT(Animator, "Animator") {
    t.Field("traceParameters", &Animator::traceParameters)
        .Doc("whether parameter changes are written to the trace; off for poses that only show");
    t.Callable("SetTrigger", &Animator::SetTriggerByName);
}

}  // namespace platform
