#pragma once
// Writes what was drawn this frame (the back buffer, before it is shown) to a PNG file.

#include <string>

namespace platform {

// False with error naming the file when it cannot be written.
bool WriteScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace platform
