#pragma once
// The parameters of an animation controller, addressed by name: floats, integers, flags and
// triggers that game code sets and the animation reads. Data only: headless, the values are
// kept (and traced) without any clip being played. A parameter exists from its first set.

#include "platform/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Animator final : public Component {
  public:
    enum class ParameterKind { Float, Int, Bool, Trigger };

    Animator();

    // Off, the changes are not traced: a controller only the look reads (a figure's pose),
    // whose parameters follow every tap, leaves the record of play as it was.
    bool traceParameters = true;

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // An unknown name, or one of another kind, reads 0 / false.
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    // Whether the trigger is set and not yet reset.
    bool GetTrigger(std::string_view name) const;

    size_t parameterCount() const { return parameters_.size(); }

    // For UI controls and animation events.
    void SetTriggerByName(const std::string& name) { SetTrigger(name); }

  private:
    struct Parameter {
        std::string name;
        ParameterKind kind;
        double value;  // exact for every int too
    };

    const Parameter* Find(std::string_view name, ParameterKind kind) const;
    void Set(std::string_view name, ParameterKind kind, double value);

    std::vector<Parameter> parameters_;
};

}  // namespace platform
