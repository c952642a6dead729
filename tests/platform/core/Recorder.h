#pragma once
// A component that writes each hook it receives into a shared log, for order tests.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <string>
#include <vector>

namespace core_test {

using Log = std::vector<std::string>;

class Recorder : public platform::Component {
  public:
    // Recorders log from their first hook on (AddComponent may run onCreate at once).
    static inline Log* defaultLog = nullptr;
    Log* log = defaultLog;
    std::string label;

    void onCreate() override { Write("create"); }
    void onActivate() override { Write("activate"); }
    void onDeactivate() override { Write("deactivate"); }
    void onFirstFrame() override { Write("first"); }
    void onFrame() override { Write("frame"); }
    void onLateFrame() override { Write("late"); }
    void onPhysicsStep() override { Write("physics"); }
    void onDestroy() override { Write("destroy"); }

    void Write(const char* hook) {
        if (log) log->push_back((label.empty() ? gameObject().name() : label) + ":" + hook);
    }
};

// Adds a recorder that logs to log under the object's name.
inline Recorder& Record(platform::GameObject& obj, Log& log) {
    Recorder::defaultLog = &log;
    auto& r = obj.AddComponent<Recorder>();
    Recorder::defaultLog = nullptr;
    return r;
}

}  // namespace core_test
