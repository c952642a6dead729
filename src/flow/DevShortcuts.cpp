#include "flow/DevShortcuts.h"

namespace game {

namespace {
// On unless the program says otherwise: a world built by a test plays with them.
bool enabled = true;
}  // namespace

bool DevShortcutsEnabled() {
    return enabled;
}
void SetDevShortcutsEnabled(bool on) {
    enabled = on;
}

}  // namespace game
