/*
 * Holds one process-wide screen size.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

namespace platform {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}

void Screen::SetSize(int width, int height) {
    // At least 1 each way, which keeps the canvas's logarithms of the size finite.
    g_width = std::max(width, 1);
    g_height = std::max(height, 1);
}

}  // namespace platform
