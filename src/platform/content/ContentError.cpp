#include "platform/content/ContentError.h"

namespace platform {

std::string ContentError::ToString() const {
    std::string line;
    for (const std::string* part : {&file, &objectPath, &field}) {
        if (part->empty()) continue;
        line += *part;
        line += ": ";
    }
    return line + message;
}

ContentException::ContentException(ContentError error)
    : error_(std::move(error)), text_(error_.ToString()) {}

}  // namespace platform
