#pragma once
// Save files made to cost far more to read than their size.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

// A stream of totalBytes: one class whose name and library name are nameBytes long each, then
// objects of that class that are only their ids (nine bytes each), and a root that is never
// defined. A reader that copies the names into every object needs about totalBytes / 9 times
// 2 * nameBytes of memory for it.
std::vector<uint8_t> AmplifyingSave(size_t totalBytes, size_t nameBytes);

}  // namespace testing_support
