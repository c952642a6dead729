#include "platform/content/ContentError.h"

#include "platform/core/Printable.h"

namespace platform {

namespace {
// Names come from the files, so each part is cut and escaped on its way into the line.
constexpr size_t kMaxPartBytes = 256;
constexpr size_t kMaxMessageBytes = 1024;
}  // namespace

std::string ContentError::ToString() const {
    std::string text;
    for (const std::string* part : {&file, &objectPath, &field}) {
        if (part->empty()) continue;
        text += Excerpt(*part, kMaxPartBytes);
        if (part == &file && line > 0) {
            text += ":" + std::to_string(line) + ":" + std::to_string(column);
        }
        text += ": ";
    }
    return text + Excerpt(message, kMaxMessageBytes);
}

ContentException::ContentException(ContentError error)
    : error_(std::move(error)), text_(error_.ToString()) {}

}  // namespace platform
