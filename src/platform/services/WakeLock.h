#pragma once
// Keeping the screen lit: the game holds it while a level is played, so a phone does not dim
// mid-level. A change is recorded in the trace and goes to the front end's output where it has
// one (the browser's screen wake lock); a desktop window keeps the screen saver off by itself.

namespace platform {

class WakeLock {
  public:
    // The binding is the front end's and outlives Reset, which clears only what the game set.
    using Output = void (*)(bool held);
    static void SetOutput(Output output);

    static void Hold(bool held);
    static bool held();
    static void Reset();
};

}  // namespace platform
