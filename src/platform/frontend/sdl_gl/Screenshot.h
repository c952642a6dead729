#pragma once
// Writes what was drawn this frame (the back buffer, before it is shown) to a PNG file.

#include "platform/core/Result.h"

#include <string>

namespace platform {

// The error names the file when it cannot be written.
Status WriteScreenshot(const std::string& path, int width, int height);

}  // namespace platform
