#pragma once

// Lets game code that keeps state in statics put it back to its start-up values, so tests and
// restarts begin from a clean slate without tearing down the process.

namespace platform {

class Statics {
  public:
    // Safe to call from static initialisers in any translation unit.
    static void Register(void (*reset)());
    // Calls every registered reset in registration order. Resets registered meanwhile run too.
    static void ResetAll();
};

// Registers on construction, so a class resets its statics with one line:
//   inline static StaticReset reset_{[] { Instance = nullptr; }};
struct StaticReset {
    explicit StaticReset(void (*reset)()) { Statics::Register(reset); }
};

}  // namespace platform
