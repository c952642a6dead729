#pragma once
// Content files that reach the content folder only after the game has started: the browser page
// fetches what the menu does not need (the sounds) once the menu is on screen. Until such a file
// is there it counts as present for loading, and the front end waits for it rather than calling
// it missing. Natively nothing arrives late and the list stays empty.

#include <string>
#include <string_view>

namespace platform {

class ArrivingFiles {
  public:
    // A file of the content folder, or a folder of it when the path ends in '/', relative to the
    // folder's root. The front end sets this before the content loads; it outlives Statics::Reset.
    static void Expect(std::string path);
    // Whether path (relative to the content folder's root) is one that arrives late.
    static bool Expected(std::string_view path);
    static void Clear();
};

}  // namespace platform
