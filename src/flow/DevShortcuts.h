#pragma once
// Whether the development keys (W wins the level, R loses it, C deals the staircase anew, V
// marks a debug break) work. A player's run has them off; --dev, a replayed timeline and the
// tests have them on.

namespace game {

bool DevShortcutsEnabled();
void SetDevShortcutsEnabled(bool enabled);

}  // namespace game
