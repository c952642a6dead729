/*
 * Keeps a process-wide list of file paths and folder prefixes and tests names against it.
 */
#include "platform/content/ArrivingFiles.h"

#include <vector>

namespace platform {

namespace {
std::vector<std::string>& Paths() {
    static std::vector<std::string> paths;
    return paths;
}
}  // namespace

void ArrivingFiles::Expect(std::string path) {
    Paths().push_back(std::move(path));
}

bool ArrivingFiles::Expected(std::string_view path) {
    if (path.find("..") != std::string_view::npos) return false;  // never out of a folder
    for (const std::string& p : Paths()) {
        const bool folder = !p.empty() && p.back() == '/';
        // A folder entry matches by prefix and only for something inside it: "sounds/" covers
        // "sounds/a.ogg" but not "sounds/" itself.
        if (folder ? path.size() > p.size() && path.substr(0, p.size()) == p : path == p)
            return true;
    }
    return false;
}

void ArrivingFiles::Clear() {
    Paths().clear();
}

}  // namespace platform
